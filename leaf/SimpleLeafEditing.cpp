// SimpleLeaf: the wrapped object's sub-object transforms and its curves,
// passed on unchanged.
#include "leaf/SimpleLeaf.h"

#include "host/geometry/PolyShape.h"

// The wrapped object itself is asked here, not its evaluated form as in HitTest. With an empty
// leaf, snap stays as it came.
void SimpleLeaf::Snap(TimeValue t, INode* inode, SnapInfo* snap, IPoint2* p, ViewExp* vpt) {
    if (leafObject) leafObject->Snap(t, inode, snap, p, vpt);
}

// partm, tmAxis and val are the caller's own objects, so whatever the wrapped object writes to
// them reaches the caller.
void SimpleLeaf::Move(TimeValue t, Matrix3& partm, Matrix3& tmAxis, Point3& val, BOOL localOrigin) {
    if (leafObject) leafObject->Move(t, partm, tmAxis, val, localOrigin);
}

void SimpleLeaf::Rotate(TimeValue t, Matrix3& partm, Matrix3& tmAxis, Quat& val, BOOL localOrigin) {
    if (leafObject) leafObject->Rotate(t, partm, tmAxis, val, localOrigin);
}

void SimpleLeaf::Scale(TimeValue t, Matrix3& partm, Matrix3& tmAxis, Point3& val, BOOL localOrigin) {
    if (leafObject) leafObject->Scale(t, partm, tmAxis, val, localOrigin);
}

// The host announces a transform here before its Move, Rotate or Scale calls, so the wrapped
// object has to hear of it too.
void SimpleLeaf::TransformStart(TimeValue t) {
    if (leafObject) leafObject->TransformStart(t);
}

// An empty leaf answers 0, a number that a first sub-object could have as well.
int SimpleLeaf::SubObjectIndex(HitRecord* hitRec) { return leafObject ? leafObject->SubObjectIndex(hitRec) : 0; }

// With an empty leaf cb is not called, so the caller receives no centers.
void SimpleLeaf::GetSubObjectCenters(SubObjAxisCallback* cb, TimeValue t, INode* node, ModContext* mc) {
    if (leafObject) leafObject->GetSubObjectCenters(cb, t, node, mc);
}

void SimpleLeaf::GetSubObjectTMs(SubObjAxisCallback* cb, TimeValue t, INode* node, ModContext* mc) {
    if (leafObject) leafObject->GetSubObjectTMs(cb, t, node, mc);
}

// Null for an empty leaf, since a dynamic_cast of null yields null, and for a wrapped object that
// is not itself a shape, so callers need only one test. Nothing is evaluated first: a pipeline
// that merely yields a shape is judged by its own class.
ShapeObject* SimpleLeaf::WrappedShape() const { return dynamic_cast<ShapeObject*>(leafObject); }

// The curve queries below pick their source in the same way, so counts and indices agree while
// leafObject stays the same. The fallback needs the ShapeObject:: prefix: a plain call would be
// virtual and come back here without end.
int SimpleLeaf::NumberOfCurves() {
    ShapeObject* shape = WrappedShape();
    return shape ? shape->NumberOfCurves() : ShapeObject::NumberOfCurves();
}

int SimpleLeaf::NumberOfVertices(TimeValue t, int curve) {
    ShapeObject* shape = WrappedShape();
    return shape ? shape->NumberOfVertices(t, curve) : ShapeObject::NumberOfVertices(t, curve);
}

int SimpleLeaf::CurveClosed(TimeValue t, int curve) {
    ShapeObject* shape = WrappedShape();
    return shape ? shape->CurveClosed(t, curve) : ShapeObject::CurveClosed(t, curve);
}

int SimpleLeaf::NumberOfPieces(TimeValue t, int curve) {
    ShapeObject* shape = WrappedShape();
    return shape ? shape->NumberOfPieces(t, curve) : ShapeObject::NumberOfPieces(t, curve);
}

// param spans the whole curve here but a single piece in InterpPiece3D, so the same value, say
// 0.5, names different points in the two.
Point3 SimpleLeaf::InterpCurve3D(TimeValue t, int curve, float param, int ptype) {
    ShapeObject* shape = WrappedShape();
    return shape ? shape->InterpCurve3D(t, curve, param, ptype) : ShapeObject::InterpCurve3D(t, curve, param, ptype);
}

Point3 SimpleLeaf::TangentCurve3D(TimeValue t, int curve, float param, int ptype) {
    ShapeObject* shape = WrappedShape();
    return shape ? shape->TangentCurve3D(t, curve, param, ptype) : ShapeObject::TangentCurve3D(t, curve, param, ptype);
}

Point3 SimpleLeaf::InterpPiece3D(TimeValue t, int curve, int piece, float param, int ptype) {
    ShapeObject* shape = WrappedShape();
    return shape ? shape->InterpPiece3D(t, curve, piece, param, ptype)
                 : ShapeObject::InterpPiece3D(t, curve, piece, param, ptype);
}

Point3 SimpleLeaf::TangentPiece3D(TimeValue t, int curve, int piece, float param, int ptype) {
    ShapeObject* shape = WrappedShape();
    return shape ? shape->TangentPiece3D(t, curve, piece, param, ptype)
                 : ShapeObject::TangentPiece3D(t, curve, piece, param, ptype);
}

float SimpleLeaf::LengthOfCurve(TimeValue t, int curve) {
    ShapeObject* shape = WrappedShape();
    return shape ? shape->LengthOfCurve(t, curve) : ShapeObject::LengthOfCurve(t, curve);
}

MtlID SimpleLeaf::GetMatID(TimeValue t, int curve, int piece) {
    ShapeObject* shape = WrappedShape();
    return shape ? shape->GetMatID(t, curve, piece) : ShapeObject::GetMatID(t, curve, piece);
}

int SimpleLeaf::CanMakeBezier() {
    ShapeObject* shape = WrappedShape();
    return shape ? shape->CanMakeBezier() : ShapeObject::CanMakeBezier();
}

// Without a wrapped shape, out keeps what it held before the call, unlike in MakePolyShape.
void SimpleLeaf::MakeBezier(TimeValue t, BezierShape& out) {
    if (ShapeObject* shape = WrappedShape()) shape->MakeBezier(t, out);
}

// NewShape empties out, so a PolyShape that is used again does not carry old lines on when there
// is no wrapped shape.
void SimpleLeaf::MakePolyShape(TimeValue t, PolyShape& out, int steps, BOOL optimize) {
    if (ShapeObject* shape = WrappedShape())
        shape->MakePolyShape(t, out, steps, optimize);
    else
        out.NewShape();
}

int SimpleLeaf::MakeCap(TimeValue t, MeshCapInfo& capInfo, int capType) {
    ShapeObject* shape = WrappedShape();
    return shape ? shape->MakeCap(t, capInfo, capType) : ShapeObject::MakeCap(t, capInfo, capType);
}

int SimpleLeaf::MakeCap(TimeValue t, PatchCapInfo& capInfo) {
    ShapeObject* shape = WrappedShape();
    return shape ? shape->MakeCap(t, capInfo) : ShapeObject::MakeCap(t, capInfo);
}

// The hierarchy is answered by reference and not copied here, so how long it stays usable is up to
// the object that gave it.
ShapeHierarchy& SimpleLeaf::OrganizeCurves(TimeValue t, ShapeHierarchy* hier) {
    ShapeObject* shape = WrappedShape();
    return shape ? shape->OrganizeCurves(t, hier) : ShapeObject::OrganizeCurves(t, hier);
}
