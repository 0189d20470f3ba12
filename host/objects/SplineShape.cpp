/*
 * Presents a set of Bezier splines as a scene shape. The curve queries read the splines directly
 * and ignore the time, while meshes are made in two stages: Lines steps the splines into line
 * segments, and those are capped or swept into a tube. Rendering settings decide between tube and
 * cap for rendering, but conversion to a triangle mesh takes the cap in either case. The class is
 * registered both with the ClassDirectory and as a collapse class for shapes.
 */
#include "host/objects/SplineShape.h"

#include "host/geometry/ShapeMeshing.h"
#include "host/objects/CollapseClasses.h"
#include "host/objects/TriObject.h"
#include "host/refs/ClassDesc.h"
#include "host/refs/RemapDir.h"

using tavlo::BuildCapMesh;
using tavlo::BuildTubeMesh;

namespace {

class SplineShapeClassDesc : public ClassDesc {
public:
    // A new shape gets its rendering settings; one being loaded gets them from the file.
    void* Create(BOOL loading) override {
        auto* shape = new SplineShape();
        try {
            if (!loading) shape->MakeRenderParams();
        } catch (...) {
            shape->DeleteThis();  // nothing refers to it yet
            throw;
        }
        return shape;
    }
    const wchar_t* ClassName() override { return L"Spline Shape"; }
    SClass_ID SuperClassID() override { return SHAPE_CLASS_ID; }
    Class_ID ClassID() override { return splineShapeClassID; }
};

SplineShapeClassDesc splineShapeDesc;

struct Registration {
    Registration() {
        ClassDirectory::Get().Register(&splineShapeDesc);
        RegisterCollapseClass(CollapseKind::Shape, splineShapeClassID);
    }
} registration;

}  // namespace

SplineShape::SplineShape() = default;
SplineShape::~SplineShape() = default;

Class_ID SplineShape::ClassID() { return splineShapeClassID; }
BOOL SplineShape::IsSubClassOf(Class_ID classID) {
    return classID == splineShapeClassID || ShapeObject::IsSubClassOf(classID);
}
void SplineShape::GetClassName(WStr& s) const { s = L"SplineShape"; }
const wchar_t* SplineShape::GetObjectName() { return L"Spline"; }
int SplineShape::HasUVW() { return GetGenUVs() ? 1 : 0; }
void SplineShape::SetGenUVW(BOOL sw) { SetGenUVs(sw != 0); }

int SplineShape::CanConvertToType(Class_ID obtype) { return CanConvertSplineShape(obtype); }

// Answers this for its own class but a new object for a triangle mesh, so a caller has to compare
// the result with the shape before freeing it. The classes accepted here must stay the same as in
// CanConvertSplineShape.
Object* SplineShape::ConvertToType(TimeValue t, Class_ID obtype) {
    if (obtype == splineShapeClassID) return this;
    if (obtype != triObjectClassID) return nullptr;
    TriObject* tri = CreateNewTriObject();
    MakeCapMesh(tri->mesh);
    // The mesh is built from the curves, so it takes over the validity of the shape's topology and
    // geometry at t. The texture channel is not set here.
    tri->SetChannelValidity(TOPO_CHAN_NUM, ChannelValidity(t, TOPO_CHAN_NUM));
    tri->SetChannelValidity(GEOM_CHAN_NUM, ChannelValidity(t, GEOM_CHAN_NUM));
    return tri;
}

// Steps the splines anew on each call, with the shape's own step count (-1) and optimizing on, so
// tube and cap start from the same lines.
PolyShape SplineShape::Lines() const {
    PolyShape lines;
    shape.MakePolyShape(lines, -1, true);
    return lines;
}

void SplineShape::MakeCapMesh(Mesh& mesh) { BuildCapMesh(Lines(), mesh); }

Mesh* SplineShape::GetRenderMesh(TimeValue, INode*, View&, BOOL& needDelete) {
    auto* mesh = new Mesh();
    // The settings can be null until they are given, and params is read without a check. An
    // override of IsRenderable must therefore not answer yes while GetRenderParams answers null.
    if (IsRenderable()) {
        const ShapeRenderParams* params = GetRenderParams();
        BuildTubeMesh(Lines(), params->thickness, params->sides, *mesh);
    } else {
        MakeCapMesh(*mesh);
    }
    // Both branches fill a newly allocated mesh, so the caller has to delete it in either case.
    needDelete = 1;
    return mesh;
}

ReferenceTarget* SplineShape::Clone(RemapDir& remap) {
    auto* clone = new SplineShape();
    // The splines are copied before CloneShapeInto, which ends with BaseClone, so the clone
    // already holds its curves by then.
    clone->shape = shape;
    CloneShapeInto(*clone, remap);
    return clone;
}

// Answers null also for a spline without segments, which has nothing to interpolate or measure.
// The counting queries bypass this and use GetSpline, so such a spline still reports its knots.
const Spline3D* SplineShape::Curve(int curve) const {
    const Spline3D* spline = shape.GetSpline(curve);
    return spline && spline->Segments() > 0 ? spline : nullptr;
}

int SplineShape::NumberOfCurves() { return shape.SplineCount(); }

// With splines of 4 and 3 knots, curve -1 answers 7, curve 1 answers 3 and curve 2 answers 0.
int SplineShape::NumberOfVertices(TimeValue, int curve) {
    if (curve >= 0) {
        const Spline3D* spline = shape.GetSpline(curve);
        return spline ? spline->KnotCount() : 0;
    }
    int n = 0;
    for (int i = 0; i < shape.SplineCount(); ++i) n += shape.GetSpline(i)->KnotCount();
    return n;
}

int SplineShape::CurveClosed(TimeValue, int curve) {
    const Spline3D* spline = shape.GetSpline(curve);
    return spline && spline->Closed() ? 1 : 0;
}

int SplineShape::NumberOfPieces(TimeValue, int curve) {
    const Spline3D* spline = shape.GetSpline(curve);
    return spline ? spline->Segments() : 0;
}

Point3 SplineShape::InterpCurve3D(TimeValue, int curve, float param, int ptype) {
    const Spline3D* spline = Curve(curve);
    return spline ? spline->InterpCurve3D(param, ptype) : Point3();
}

Point3 SplineShape::TangentCurve3D(TimeValue, int curve, float param, int ptype) {
    const Spline3D* spline = Curve(curve);
    return spline ? spline->TangentCurve3D(param, ptype) : Point3();
}

// A spline of 4 segments accepts pieces 0 to 3, and piece 4 answers the origin. The origin can
// also be a real point on a curve, so callers that need to tell the two apart should check
// NumberOfPieces first.
Point3 SplineShape::InterpPiece3D(TimeValue, int curve, int piece, float param, int ptype) {
    const Spline3D* spline = Curve(curve);
    return spline && piece >= 0 && piece < spline->Segments() ? spline->InterpPiece3D(piece, param, ptype) : Point3();
}

Point3 SplineShape::TangentPiece3D(TimeValue, int curve, int piece, float param, int ptype) {
    const Spline3D* spline = Curve(curve);
    return spline && piece >= 0 && piece < spline->Segments() ? spline->TangentPiece3D(piece, param, ptype) : Point3();
}

float SplineShape::LengthOfCurve(TimeValue, int curve) {
    const Spline3D* spline = Curve(curve);
    return spline ? spline->SplineLength() : 0.0f;
}

MtlID SplineShape::GetMatID(TimeValue, int curve, int piece) {
    const Spline3D* spline = Curve(curve);
    return spline && piece >= 0 && piece < spline->Segments() ? spline->GetMatID(piece) : 0;
}

int SplineShape::CanMakeBezier() { return 1; }

void SplineShape::MakeBezier(TimeValue, BezierShape& out) { out += shape; }

// Takes steps and optimize from the caller, unlike Lines, which fixes both.
void SplineShape::MakePolyShape(TimeValue, PolyShape& out, int steps, BOOL optimize) {
    shape.MakePolyShape(out, steps, optimize != 0);
}

// A free function, so the question can be answered without a shape at hand; CanConvertToType
// forwards to it.
int CanConvertSplineShape(Class_ID obtype) {
    return obtype == splineShapeClassID || obtype == triObjectClassID ? 1 : 0;
}

ClassDesc* GetSplineShapeDescriptor() { return &splineShapeDesc; }
