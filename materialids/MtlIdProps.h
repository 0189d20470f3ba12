// MtlIdProps: reads and gives the material IDs of a component that is not
// itself a composite, by the kind of object it is. It lives on the stack of
// one operation and neither owns nor refers to its object.
//
// The kinds, tested in this order (the first that answers decides): a
// triangle mesh, a polygon mesh, a patch mesh, a Bezier spline shape, a
// linear shape (each by the is-subclass-of query), an object that reports
// and takes its IDs itself (I_OBJECT_MTLIDS), or anything else.
//
// An object with a modifier pipeline may carry its ID in a material modifier
// (materialModifierClassID): reading with evaluation takes the first such
// modifier's ID, and giving an ID through the modifier puts one on the
// pipeline (making the pipeline when there is none yet).
#pragma once

#include <set>

class Object;
class ReferenceMaker;

namespace tavlo {

// Modes of ApplyMtlID.
constexpr int MTLID_VIA_PIPELINE = 1;  // through the material modifier when the object has a pipeline
constexpr int MTLID_VIA_MODIFIER = 2;  // through the material modifier always

}  // namespace tavlo

class MtlIdProps {
public:
    // Kinds of objects; stored values, never renumber.
    enum Kind {
        kOther = 0,
        kTriMesh = 1,
        kPolyMesh = 2,
        kPatchMesh = 3,
        kSplineShape = 4,
        kLinearShape = 5,
        kReportsItself = 6
    };

    explicit MtlIdProps(Object* object);
    virtual ~MtlIdProps();

    // Adds the object's IDs to ids; answers whether it found any. With
    // evaluate, an object with a pipeline answers its material modifier's
    // ID, or else the IDs of what its pipeline yields at time 0.
    bool CollectMtlIDs(std::set<unsigned short>& ids, bool evaluate);
    // Gives the object id (modes above). False without an object, and when
    // the ID should go through a material modifier that cannot be made or
    // that nothing would hold (an object nothing refers to has no place for
    // a pipeline).
    // A change made to the object's own data tells its dependents.
    bool ApplyMtlID(unsigned short id, int mode);
    // The same, for an object that slot of holder refers to: when that slot
    // is the object's only reference, a new pipeline takes that slot, with
    // no search of every maker's slots for others.
    bool ApplyMtlID(unsigned short id, int mode, ReferenceMaker* holder, int slot);
    int GetKind() const { return kind; }

private:
    static int Classify(Object* object);
    static bool CollectByKind(Object* object, int kind, std::set<unsigned short>& ids);
    // The ID of the first material modifier on object's pipeline.
    static bool ReadMaterialModifier(Object* object, std::set<unsigned short>& ids);
    bool ApplyThroughModifier(unsigned short id, ReferenceMaker* holder, int slot);

    Object* obj;
    int kind;
};
