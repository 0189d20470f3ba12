// MtlIdProps: reads the material IDs of a component that is not itself a
// composite, by the kind of object it is. It lives on the stack of one
// operation and neither owns nor refers to its object.
//
// The kinds are those the host offers: a triangle mesh, a Bezier spline
// shape, an object that reports its IDs itself (I_OBJECT_MTLIDS), or
// anything else. Reading through an evaluation and the material modifier,
// and giving IDs (ApplyMtlID), come with the composite's material-ID
// operations.
#pragma once


#include <set>

class Object;

class MtlIdProps {
public:
    // Kinds of objects; stored values, never renumber.
    enum Kind { kOther = 0, kTriMesh = 1, kSplineShape = 4, kReportsItself = 6 };

    explicit MtlIdProps(Object* object);
    virtual ~MtlIdProps();

    // Adds the object's IDs to ids; answers whether it found any. Evaluation
    // of a pipeline is not offered yet, so evaluate must be false.
    bool CollectMtlIDs(std::set<unsigned short>& ids, bool evaluate);
    int GetKind() const { return kind; }

private:
    static int Classify(Object* object);

    Object* obj;
    int kind;
};
