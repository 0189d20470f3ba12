// CompositeBase as one shape: curve numbering across the shape components,
// the per-curve queries passed to the component holding the curve, and the
// Bezier shape, poly-shape, caps and curve hierarchy built from them.
#include "compositebase/CompositeBase.h"

#include "component/ComponentWalk.h"
#include "host/geometry/BezierShape.h"
#include "host/geometry/PolyShape.h"
#include "host/geometry/ShapeHierarchy.h"
#include "host/scene/Control.h"

using tavlo::ComponentWalk;

namespace {

// Steps of the poly-shape the caps and the hierarchy are made from: the
// shapes' own.
constexpr int kBuiltinSteps = -2;

// The shape components in component order: visible components whose base
// object is a shape. The walk ends early once the composite stops being a
// shape (it is asked before every step).
class ShapeWalk {
public:
    explicit ShapeWalk(CompositeBase& composite) : composite_(composite), walk_(composite) {}

    // The next shape component's base object, or null at the end.
    ShapeObject* Next() {
        control_ = nullptr;
        if (!composite_.IsShapeObject()) return nullptr;
        for (; !walk_.Done(); walk_.Next()) {
            if (walk_->Hidden()) continue;
            Object* object = walk_->GetComponentObject();
            Object* base = object ? object->FindBaseObject() : nullptr;
            auto* shape = base && base->IsShapeObject() ? dynamic_cast<ShapeObject*>(base) : nullptr;
            if (!shape) continue;
            control_ = walk_->GetComponentControl();
            walk_.Next();
            return shape;
        }
        return nullptr;
    }
    // The controller of the component Next() answered last, or null.
    Control* LastControl() const { return control_; }

private:
    CompositeBase& composite_;
    ComponentWalk walk_;
    Control* control_ = nullptr;
};

// The shape component holding composite curve curve, with curve changed to
// its number there; null when none holds it. A negative curve goes to the
// first shape component as it is.
ShapeObject* FindCurve(CompositeBase& composite, int& curve) {
    ShapeWalk walk(composite);
    for (ShapeObject* shape = walk.Next(); shape; shape = walk.Next()) {
        const int n = shape->NumberOfCurves();
        if (curve < n) return shape;
        curve -= n;
    }
    return nullptr;
}

}  // namespace

int CompositeBase::NumberOfCurves() {
    int n = 0;
    ShapeWalk walk(*this);
    for (ShapeObject* shape = walk.Next(); shape; shape = walk.Next()) n += shape->NumberOfCurves();
    return n;
}

int CompositeBase::NumberOfVertices(TimeValue t, int curve) {
    if (curve >= 0) {
        ShapeObject* shape = FindCurve(*this, curve);
        return shape ? shape->NumberOfVertices(t, curve) : 0;
    }
    int n = 0;
    ShapeWalk walk(*this);
    for (ShapeObject* shape = walk.Next(); shape; shape = walk.Next()) n += shape->NumberOfVertices(t, -1);
    return n;
}

int CompositeBase::CurveClosed(TimeValue t, int curve) {
    ShapeObject* shape = FindCurve(*this, curve);
    return shape ? shape->CurveClosed(t, curve) : 0;
}

int CompositeBase::NumberOfPieces(TimeValue t, int curve) {
    ShapeObject* shape = FindCurve(*this, curve);
    return shape ? shape->NumberOfPieces(t, curve) : 0;
}

Point3 CompositeBase::InterpCurve3D(TimeValue t, int curve, float param, int ptype) {
    ShapeObject* shape = FindCurve(*this, curve);
    return shape ? shape->InterpCurve3D(t, curve, param, ptype) : Point3();
}

Point3 CompositeBase::TangentCurve3D(TimeValue t, int curve, float param, int ptype) {
    ShapeObject* shape = FindCurve(*this, curve);
    return shape ? shape->TangentCurve3D(t, curve, param, ptype) : Point3();
}

Point3 CompositeBase::InterpPiece3D(TimeValue t, int curve, int piece, float param, int ptype) {
    ShapeObject* shape = FindCurve(*this, curve);
    return shape ? shape->InterpPiece3D(t, curve, piece, param, ptype) : Point3();
}

Point3 CompositeBase::TangentPiece3D(TimeValue t, int curve, int piece, float param, int ptype) {
    ShapeObject* shape = FindCurve(*this, curve);
    return shape ? shape->TangentPiece3D(t, curve, piece, param, ptype) : Point3();
}

float CompositeBase::LengthOfCurve(TimeValue t, int curve) {
    ShapeObject* shape = FindCurve(*this, curve);
    return shape ? shape->LengthOfCurve(t, curve) : 0.0f;
}

MtlID CompositeBase::GetMatID(TimeValue t, int curve, int piece) {
    ShapeObject* shape = FindCurve(*this, curve);
    return shape ? shape->GetMatID(t, curve, piece) : 0;
}

int CompositeBase::CanMakeBezier() { return IsShapeObject(); }

void CompositeBase::MakeBezier(TimeValue t, BezierShape& shape) {
    ShapeWalk walk(*this);
    for (ShapeObject* component = walk.Next(); component; component = walk.Next()) {
        BezierShape curves;
        component->MakeBezier(t, curves);
        // The transform is read at t, as the combined shape and the
        // deformation box read it, so an animated component's curves agree
        // with them at every time.
        Matrix3 tm;
        if (Control* control = walk.LastControl()) {
            Interval valid = NEVER;
            control->GetValue(t, &tm, valid, CTRL_RELATIVE);
        }
        curves.Transform(tm);
        shape += curves;
    }
    shape.InvalidateGeomCache();
    shape.UpdateSels(false);
}

void CompositeBase::MakePolyShape(TimeValue t, PolyShape& shape, int steps, BOOL optimize) {
    BezierShape combined;
    CombineComponentShapes(t, combined);
    combined.MakePolyShape(shape, steps, optimize != 0);
}

int CompositeBase::MakeCap(TimeValue t, MeshCapInfo& capInfo, int capType) {
    PolyShape lines;
    MakePolyShape(t, lines, kBuiltinSteps, 0);
    return lines.MakeCap(t, capInfo, capType);
}

int CompositeBase::MakeCap(TimeValue t, PatchCapInfo& capInfo) {
    PolyShape lines;
    MakePolyShape(t, lines, kBuiltinSteps, 0);
    return lines.MakeCap(t, capInfo);
}

ShapeHierarchy& CompositeBase::OrganizeCurves(TimeValue t, ShapeHierarchy* hier) {
    PolyShape lines;
    MakePolyShape(t, lines, kBuiltinSteps, 0);
    if (!curveHierarchy) curveHierarchy = new ShapeHierarchy();
    const ShapeHierarchy& organized = lines.OrganizeCurves(t, hier);
    curveHierarchy->hier = organized.hier;
    curveHierarchy->reverse = organized.reverse;
    return *curveHierarchy;
}
