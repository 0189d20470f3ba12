// CompositeBase as one object: its super class, evaluation, conversion and
// collapse, render mesh, ray intersection, display authority and mapping,
// each computed from the components through fresh walks.
#include "compositebase/CompositeBase.h"

#include "component/ComponentWalk.h"
#include "compositebase/NestingWalk.h"
#include "host/app/CoreInterface.h"
#include "host/foundation/Point3.h"
#include "host/foundation/Ray.h"
#include "host/geometry/Mesh.h"
#include "host/graphics/DisplayFlags.h"
#include "host/objects/SplineShape.h"
#include "host/objects/TriObject.h"
#include "host/refs/ClassDesc.h"
#include "host/refs/Hold.h"
#include "host/refs/HoldSuspension.h"
#include "resources/GetString.h"
#include "resources/resource.h"

using tavlo::ComponentWalk;
using tavlo::NestingWalk;

namespace {

constexpr Class_ID kNurbsCollapseClassID(0x76A11646, 0x12A822FB);

// Calls visit with the base object of each visible component in turn until
// it answers true; answers whether it did.
template <class Visit>
bool AnyVisibleBase(IComponent& container, Visit visit) {
    // A refused nesting level answers false, just as finding no match does. The guard lives for
    // the whole walk, so it also covers the visits.
    const NestingWalk level(&container);
    if (!level.Allowed()) return false;
    for (ComponentWalk walk(container); !walk.Done(); walk.Next()) {
        if (walk->Hidden()) continue;
        Object* object = walk->GetComponentObject();
        Object* base = object ? object->FindBaseObject() : nullptr;
        if (base && visit(*base)) return true;
    }
    return false;
}

// An object made for a conversion, freed on the way out unless handed on:
// a failure part-way through leaves nothing behind.
class Scratch {
public:
    explicit Scratch(Object* object = nullptr) : object_(object) {}
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    ~Scratch() { Reset(nullptr); }
    Object* get() const { return object_; }
    void Reset(Object* object) {
        // Resetting to the object already held keeps it alive, as when a conversion answers its
        // own source; a different object or null frees the old one.
        if (object_ && object_ != object) object_->DeleteMe();
        object_ = object;
    }
    Object* Release() {
        Object* object = object_;
        object_ = nullptr;
        return object;
    }

private:
    Object* object_;
};

// Asks to convert the scratch object to obtype; the scratch object goes
// unless it is the answer, which it then holds.
void ConvertScratch(Scratch& scratch, TimeValue t, Class_ID obtype) {
    scratch.Reset(scratch.get()->ConvertToType(t, obtype));
}

}  // namespace

// The first dependent with a class id other than (0, 0) settles the matter, with the operands
// judged at time 0. With no such dependent the answer is geometry, whatever the operands are.
SClass_ID CompositeBase::SuperClassID() {
    DependentIterator dependents(this);
    for (ReferenceMaker* maker = dependents.Next(); maker; maker = dependents.Next()) {
        if (maker->ClassID() == Class_ID(0, 0)) continue;
        return HasOnlyShapeOperands(0) ? SHAPE_CLASS_ID : GEOMOBJECT_CLASS_ID;
    }
    return GEOMOBJECT_CLASS_ID;
}

ObjectState CompositeBase::Eval(TimeValue) { return ObjectState(this); }

// Spline shape targets count only while the composite is itself a shape; triangle object targets
// are accepted either way.
int CompositeBase::CanConvertToType(Class_ID obtype) {
    if (CanConvertTriObject(obtype)) return 1;
    return IsShapeObject() && CanConvertSplineShape(obtype) ? 1 : 0;
}

// Builds a triangle mesh or a spline shape from the components, then has that object convert
// itself to obtype. The mesh route needs both a target the triangle object supports and operands
// that are not all shapes, so a composite of two splines asked for triangles goes through the
// spline shape. The caller owns the answer, which is null when nesting is refused, no shape is
// created or the conversion fails.
Object* CompositeBase::ConvertToType(TimeValue t, Class_ID obtype) {
    const NestingWalk level(this);
    if (!level.Allowed()) return nullptr;
    auto* tri = CreateNewTriObject();
    Scratch result(tri);
    if (tri->CanConvertToType(obtype) && !HasOnlyShapeOperands(t)) {
        CombineComponentMeshes(t, tri->GetMesh());
        ConvertScratch(result, t, obtype);
    } else {
        result.Reset(nullptr);
        {
            HoldSuspension suspended;  // the scratch shape object is no undoable change
            result.Reset(static_cast<SplineShape*>(GetSplineShapeDescriptor()->Create(0)));
        }
        auto* spline = static_cast<SplineShape*>(result.get());
        if (!spline) return nullptr;
        CombineComponentShapes(t, spline->GetShape());
        ConvertScratch(result, t, obtype);
    }
    // A conversion that yields nothing has no validity to carry.
    if (!result.get()) return nullptr;
    // The result is a snapshot at t without the components behind it, so its topology and geometry
    // must themselves carry the interval over which it holds.
    const Interval valid = ObjectValidity(t);
    result.get()->SetChannelValidity(TOPO_CHAN_NUM, valid);
    result.get()->SetChannelValidity(GEOM_CHAN_NUM, valid);
    return result.Release();
}

Class_ID CompositeBase::PreferredCollapseType() {
    return HasOnlyShapeOperands(0) ? ShapeObject::PreferredCollapseType() : GeomObject::PreferredCollapseType();
}

void CompositeBase::GetCollapseTypes(Tab<Class_ID>& clist, Tab<WStr*>& nlist) {
    Object::GetCollapseTypes(clist, nlist);
    if (!IsShapeObject()) return;
    Class_ID nurbs = kNurbsCollapseClassID;
    // Entries at the same position in the two lists belong together, so id and name are appended
    // as a pair. The string is allocated here and left to the list's owner.
    auto* name = new WStr(GetString(IDS_NURBS));
    clist.Append(1, &nurbs);
    nlist.Append(1, &name);
}

Mesh* CompositeBase::GetRenderMesh(TimeValue t, INode* inode, View& view, BOOL& needDelete) {
    auto* mesh = new Mesh();
    CombineRenderMeshes(t, inode, view, *mesh);
    // Each call builds a new mesh, which the caller must delete.
    needDelete = 1;
    return mesh;
}

int CompositeBase::IntersectRay(TimeValue t, Ray& ray, float& at, Point3& norm) {
    const NestingWalk level(this);
    if (!level.Allowed()) return 0;
    int result = 0;
    for (ComponentWalk walk(*this); !walk.Done(); walk.Next()) {
        if (walk->Hidden()) continue;
        Object* object = walk->GetComponentObject();
        float distance = 1.0f;
        Point3 normal(0, 0, 1);
        const int hit = object->IntersectRay(t, ray, distance, normal);
        // The value passed in at is the limit to beat, and ties keep the earlier component.
        // Starting from 100, hits at 40, 60 and 25 leave 25 with its normal; without a nearer hit,
        // at and norm stay untouched.
        if (hit && distance < at) {
            at = distance;
            norm = normal;
            result = hit;
        }
    }
    return result;
}

bool CompositeBase::isCompositeAuthority(authority_context context, int flags) {
    if (context != authority_display) return false;
    // Once Display has authority it hands its components DISP_COLOR_CHOSEN without DISP_SUBOBJECT,
    // so a nested composite fails this test. An edited object needs nothing more; any other also
    // needs the end result shown.
    const bool candidate = (flags & DISP_SUBOBJECT) && subObjLevel > 0 && !(flags & DISP_COLOR_CHOSEN);
    if (flags & DISP_EDITED_OBJECT) return candidate;
    const bool shown = GetCOREInterface()->IsEndResultShown() != 0;
    return candidate && shown;
}

bool CompositeBase::IsAShape(Object* obj) { return obj && obj->SuperClassID() == SHAPE_CLASS_ID; }

int CompositeBase::AttachShape(TimeValue, INode*, INode*, BOOL, float) { return 0; }

// Answers from the composite's own switch, which SetGenUVW sets, without asking the components.
int CompositeBase::HasUVW(int mapChannel) { return mapChannel == 1 && ShapeObject::GetGenUVs() ? 1 : 0; }

int CompositeBase::HasUVW() { return HasUVW(1); }

void CompositeBase::SetGenUVW(int mapChannel, BOOL sw) {
    if (mapChannel != 1) return;
    ShapeObject::SetGenUVs(sw != 0);
    if (IsShapeObject()) {
        // The visitor answers false so that the walk goes on through the visible components
        // instead of stopping at the first.
        AnyVisibleBase(*this, [sw](Object& base) {
            // Only a shape carries the switch; a base claiming to be a shape
            // without being one is left alone.
            auto* shape = base.IsShapeObject() ? dynamic_cast<ShapeObject*>(&base) : nullptr;
            if (shape) shape->SetGenUVs(sw != 0);
            return false;
        });
    }
    AnyVisibleBase(*this, [sw](Object& base) {
        base.SetGenUVW(1, sw);
        return false;
    });
}

void CompositeBase::SetGenUVW(BOOL sw) { SetGenUVW(1, sw); }

int CompositeBase::IsMappable() {
    return AnyVisibleBase(*this, [](Object& base) { return base.IsMappable() != 0; }) ? 1 : 0;
}

int CompositeBase::NumMapChannels() { return IsMappable(); }

// A yes or no as a number, not a total: components using 3 and 2 maps still give 1.
int CompositeBase::NumMapsUsed() {
    return AnyVisibleBase(*this, [](Object& base) { return base.NumMapsUsed() > 0; }) ? 1 : 0;
}

void CompositeBase::ApplyUVWMap(int type, float utile, float vtile, float wtile, int uflip, int vflip, int wflip,
                                int swapUV, const Matrix3& tm, int channel) {
    AnyVisibleBase(*this, [&](Object& base) {
        // Unlike in SetGenUVW, the channel goes through unfiltered; bases that are not mappable
        // are passed over.
        if (base.IsMappable()) base.ApplyUVWMap(type, utile, vtile, wtile, uflip, vflip, wflip, swapUV, tm, channel);
        return false;
    });
}
