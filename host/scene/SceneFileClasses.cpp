/*
 * Translates between class identifiers and the kinds the scene file handles itself, and words
 * classes and objects for messages. One lookup starts from a live object, the other from the super
 * class and class ID stored in a file. The reader uses the second to choose what to construct, and
 * later casts the object by that kind without checking again, so a wrong match here would become a
 * wrong cast there. The functions keep no state and can be called in any order.
 */
#include "host/scene/SceneFileClasses.h"

#include "host/objects/DerivedObject.h"
#include "host/objects/ExtrudeModifier.h"
#include "host/objects/Modifier.h"
#include "host/objects/SplineShape.h"
#include "host/objects/TriObject.h"
#include "host/refs/ClassDesc.h"
#include "host/scene/Control.h"
#include "host/scene/DefaultMatrix3Control.h"
#include "host/scene/INode.h"
#include "host/scene/KeyedMatrix3Control.h"

namespace TavloSceneFile {

// A null object, or one whose type does not fit its ID, fails its cast, falls through the
// remaining tests and comes out as None.
Builtin BuiltinOf(ReferenceTarget* t, const Class_ID& id) {
    // The class id first: the casts only confirm what it says.
    if (id == nodeClassID && dynamic_cast<INode*>(t)) return Builtin::Node;
    // The ID has to decide here: a default controller is also a FixedMatrix3Control, so the cast
    // on the next line alone could not tell the two apart.
    if (id == defaultMatrix3ControlClassID && dynamic_cast<DefaultMatrix3Control*>(t)) return Builtin::DefaultMatrix;
    if (id == fixedMatrix3ControlClassID && dynamic_cast<FixedMatrix3Control*>(t)) return Builtin::FixedMatrix;
    if (id == keyedMatrix3ControlClassID && dynamic_cast<KeyedMatrix3Control*>(t)) return Builtin::KeyedMatrix;
    if (id == shapeRenderParamsClassID && dynamic_cast<ShapeRenderParams*>(t)) return Builtin::RenderParams;
    if (id == triObjectClassID && dynamic_cast<TriObject*>(t)) return Builtin::Mesh;
    if (id == splineShapeClassID && dynamic_cast<SplineShape*>(t)) return Builtin::Splines;
    if (id == derivedObjectClassID && dynamic_cast<DerivedObject*>(t)) return Builtin::Derived;
    if (id == extrudeModifierClassID && dynamic_cast<ExtrudeModifier*>(t)) return Builtin::Extrude;
    return Builtin::None;
}

// Both parts must match. None makes the reader look for a descriptor in the class directory
// instead.
Builtin BuiltinOf(SClass_ID super, const Class_ID& id) {
    if (super == NODE_SUPER_CLASS_ID && id == nodeClassID) return Builtin::Node;
    if (super == CTRL_MATRIX3_CLASS_ID && id == fixedMatrix3ControlClassID) return Builtin::FixedMatrix;
    if (super == CTRL_MATRIX3_CLASS_ID && id == defaultMatrix3ControlClassID) return Builtin::DefaultMatrix;
    if (super == CTRL_MATRIX3_CLASS_ID && id == keyedMatrix3ControlClassID) return Builtin::KeyedMatrix;
    if (super == 0 && id == shapeRenderParamsClassID) return Builtin::RenderParams;
    if (super == GEOMOBJECT_CLASS_ID && id == triObjectClassID) return Builtin::Mesh;
    if (super == SHAPE_CLASS_ID && id == splineShapeClassID) return Builtin::Splines;
    if (super == GEN_DERIVOB_CLASS_ID && id == derivedObjectClassID) return Builtin::Derived;
    // The old ID is the default controller's, so only the super class separates the two: with
    // CTRL_MATRIX3_CLASS_ID it gives DefaultMatrix above, with OSM_CLASS_ID an extrude here.
    if (super == OSM_CLASS_ID && (id == extrudeModifierClassID || id == extrudeModifierOldClassID))
        return Builtin::Extrude;
    return Builtin::None;
}

WStr SuperClassText(SClass_ID super) {
    struct Named {
        SClass_ID id;
        const wchar_t* name;
    };
    static const Named kNames[] = {
        {NODE_SUPER_CLASS_ID, L"Node"},
        {GEN_DERIVOB_CLASS_ID, L"Derived Object"},
        {GEOMOBJECT_CLASS_ID, L"Geometric Object"},
        {SHAPE_CLASS_ID, L"Shape"},
        {OSM_CLASS_ID, L"Object-Space Modifier"},
        {REF_TARGET_CLASS_ID, L"Reference Target"},
        {CTRL_MATRIX3_CLASS_ID, L"Matrix3 Controller"},
    };
    WStr s;
    for (const Named& n : kNames)
        if (n.id == super) {
            s.printf(L"%ls (0x%lX)", n.name, super);
            return s;
        }
    s.printf(L"0x%lX", super);
    return s;
}

WStr NamedClassText(ClassDesc* desc, SClass_ID super, const Class_ID& id) {
    WStr s;
    const wchar_t* name = desc ? desc->ClassName() : nullptr;
    // A missing descriptor, a null name and an empty name all take the form without quotes. The
    // temporary text from SuperClassText lives until printf returns, so its data pointer stays
    // valid.
    if (name && *name)
        s.printf(L"class \"%ls\" (0x%08lX, 0x%08lX) of super class %ls", name, id.PartA(), id.PartB(),
                 SuperClassText(super).data());
    else
        s.printf(L"class (0x%08lX, 0x%08lX) of super class %ls", id.PartA(), id.PartB(), SuperClassText(super).data());
    return s;
}

WStr ClassText(SClass_ID super, const Class_ID& id) { return NamedClassText(nullptr, super, id); }

// The index counts from zero in the order of the file's object chunks.
WStr ObjectText(int index) {
    WStr s;
    s.printf(L"object %d", index);
    return s;
}

}  // namespace TavloSceneFile
