// The composite's combined mesh, shape and render mesh, their caches, and
// the ray test on the combined mesh.
#include "host/foundation/Ray.h"
#include "host/objects/DerivedObject.h"
#include "host/objects/ExtrudeModifier.h"
#include "host/objects/Primitives.h"
#include "host/viewport/View.h"
#include "support/GeometryFixtures.h"

#include <gtest/gtest.h>

namespace {

// An object of no geometric class that still converts to a mesh (one
// triangle), made anew at each conversion.
class Convertible : public Object {
public:
    int CanConvertToType(Class_ID obtype) override { return obtype == triObjectClassID; }
    // The conversion count lets the tests tell a rebuild from an answer out of the cache. The
    // caller owns the returned object and must delete it.
    Object* ConvertToType(TimeValue, Class_ID obtype) override {
        if (obtype != triObjectClassID) return nullptr;
        ++conversions;
        TriObject* tri = CreateNewTriObject();
        tri->mesh.setNumVerts(3);
        tri->mesh.setVert(1, Point3(1, 0, 0));
        tri->mesh.setVert(2, Point3(0, 1, 0));
        tri->mesh.setNumFaces(1);
        tri->mesh.setFaceVerts(0, 0, 1, 2);
        // An index of its own makes this face recognisable at the end of a combined mesh.
        tri->mesh.setFaceMtlIndex(0, 9);
        return tri;
    }
    int conversions = 0;
};

// An object that converts to nothing at all.
class Inert : public Object {};

// The mesh a shape without render settings is expected to contribute, still in the shape's own
// space; the tests apply the component's transform when they combine.
Mesh CapsOf(SplineShape& shape) {
    Mesh m;
    shape.MakeCapMesh(m);
    return m;
}

class CombinedGeometryTest : public GeometryTest {};

}  // namespace

// The expected mesh is put together from the sources by PairwiseCombination, in component order,
// since vertex and face numbering depend on that order.
TEST_F(CombinedGeometryTest, CombinedMeshIsThePairwiseCombinationOfTheVisibleComponents) {
    auto* c = new GeometryTestComposite();
    TriObject* box = CreateBoxObject(1, 2, 3);
    SplineShape* circle = CreateCircleShape(2.0f);
    auto* pipe = new DerivedObject(CreateRectangleShape(2, 2));
    pipe->AddModifier(new ExtrudeModifier(1.5f));
    auto* convertible = new Convertible();
    const Matrix3 tms[] = {RotateZMatrix(0.3f), TransMatrix(Point3(5, 0, 0)), ScaleMatrix(Point3(1, 1, 2)),
                           TransMatrix(Point3(0, 7, 0))};
    c->AddComponent(box, tms[0]);
    c->AddComponent(circle, tms[1]);
    // This box and the one that becomes a hole are decoys: either would add 12 faces if it were
    // counted.
    c->SetHidden(c->AddComponent(CreateBoxObject(9, 9, 9)));
    c->AddComponent(pipe, tms[2]);
    const int hole = c->AddComponent(CreateBoxObject(9, 9, 9));
    c->DeleteReference(1, hole);  // no controller: a hole
    // Placed before the convertible, so the test also shows that a component giving nothing is
    // stepped over and does not end the walk.
    c->AddComponent(new Inert());
    c->AddComponent(convertible, tms[3]);

    Mesh combined;
    c->CombineComponentMeshes(0, combined);
    const Mesh circleCaps = CapsOf(*circle);
    // The temporary converter is gone after this line, but the triangle is an object of its own
    // and needs the DeleteMe below.
    TriObject* triangle = static_cast<TriObject*>(Convertible().ConvertToType(0, triObjectClassID));
    // This refers to the mesh inside the pipeline's result, so it must be used before the
    // composite is deleted.
    const Mesh& extruded = static_cast<TriObject*>(pipe->Eval(0).obj)->mesh;
    const Mesh expected =
        PairwiseCombination({&box->mesh, &circleCaps, &extruded, &triangle->mesh}, {tms[0], tms[1], tms[2], tms[3]});
    EXPECT_EQ(combined, expected);
    // The box and the extruded square have six sides of two faces each, and the convertible adds
    // its one triangle last.
    EXPECT_EQ(combined.getNumFaces(), 12 + circleCaps.getNumFaces() + 12 + 1);
    EXPECT_EQ(combined.getFaceMtlIndex(combined.getNumFaces() - 1), 9);
    EXPECT_EQ(c->MeshCache(), combined);
    triangle->DeleteMe();
    c->DeleteThis();
}

TEST_F(CombinedGeometryTest, MeshCacheServesInsideItsIntervalAndIsRebuiltOutside) {
    auto* c = new GeometryTestComposite();
    TriObject* box = CreateBoxObject(1, 1, 1);
    // The three intervals set here, 0 to 10, -5 to 8 and 2 to 100, overlap in 2 to 8. Geometry and
    // topology channels both count.
    box->SetChannelValidity(GEOM_CHAN_NUM, Interval(0, 10));
    auto* convertible = new Convertible();
    convertible->SetChannelValidity(TOPO_CHAN_NUM, Interval(-5, 8));
    auto* inert = new Inert();
    inert->SetChannelValidity(GEOM_CHAN_NUM, Interval(2, 100));
    c->AddComponent(box);
    c->AddComponent(convertible);
    c->AddComponent(inert);

    Mesh first, second, third;
    c->CombineComponentMeshes(5, first);
    // Even the component that gives no mesh narrows the validity.
    EXPECT_EQ(c->MeshValid(), Interval(2, 8));
    EXPECT_EQ(convertible->conversions, 1);

    // A change nobody announced stays unseen while the cache serves.
    box->mesh.setVert(0, Point3(-50, 0, 0));
    // Time 7 lies within 2 to 8, so neither the moved vertex nor a second conversion may show.
    c->CombineComponentMeshes(7, second);
    EXPECT_EQ(second, first);
    EXPECT_EQ(convertible->conversions, 1);

    c->CombineComponentMeshes(9, third);  // outside: built again
    EXPECT_EQ(convertible->conversions, 2);
    EXPECT_EQ(third.getVert(0), Point3(-50, 0, 0));
    c->DeleteThis();
}

TEST_F(CombinedGeometryTest, HiddenComponentsAreLeftOutOfEveryResult) {
    auto* c = new GeometryTestComposite();
    c->AddComponent(CreateBoxObject(1, 1, 1));
    SplineShape* circle = CreateCircleShape(1);
    circle->MakeRenderParams()->renderable = true;
    // Hidden before anything is built, so no cache has to be dropped. Being renderable and above
    // the box, the circle would show in the render mesh and in the ray test if it leaked in.
    c->SetHidden(c->AddComponent(circle, TransMatrix(Point3(0, 0, 20))));
    c->SetHidden(c->AddComponent(CreateRectangleShape(1, 1)));

    Mesh mesh, render;
    BezierShape shape;
    View view;
    c->CombineComponentMeshes(0, mesh);
    c->CombineComponentShapes(0, shape);
    c->CombineRenderMeshes(0, nullptr, view, render);
    EXPECT_EQ(mesh.getNumFaces(), 12);
    EXPECT_EQ(render.getNumFaces(), 12);
    EXPECT_EQ(shape.SplineCount(), 0);
    EXPECT_FALSE(c->IsShapeObject());
    EXPECT_EQ(c->OperandFlags(), 0x0Bu);  // the hidden renderable shape counts for nothing

    Ray ray = RayDown(Point3(0, 0, 30));
    float at = 0;
    Point3 n;
    // The ray starts at z = 30 and the box's top is at z = 1, hence 29; the circle would have
    // given 10.
    ASSERT_EQ(c->IntersectRay(0, ray, at, n), 1);
    EXPECT_FLOAT_EQ(at, 29.0f);  // the box, not the hidden circle at z = 20
    c->DeleteThis();
}

// Hiding or showing a component through HideOp, after everything was built
// and cached, changes every result at once.
TEST_F(CombinedGeometryTest, HidingAComponentLaterChangesEveryResult) {
    auto* c = new GeometryTestComposite();
    const int box = c->AddComponent(CreateBoxObject(1, 1, 1));
    c->AddComponent(CreateCircleShape(1), TransMatrix(Point3(0, 0, 20)));
    struct Seen {
        int faces;
        int splines;
        float bottom;
        bool onlyShapes;
    };
    // Asks for every result each time, so all the caches are filled before the next change and a
    // stale one would be noticed.
    const auto look = [c]() {
        Mesh mesh;
        BezierShape shape;
        Box3 bounds;
        c->CombineComponentMeshes(0, mesh);
        c->CombineComponentShapes(0, shape);
        c->GetLocalBoundBox(0, nullptr, nullptr, bounds);
        return Seen{mesh.getNumFaces(), shape.SplineCount(), bounds.pmin.z, c->HasOnlyShapeOperands(0)};
    };
    const Seen both = look();
    EXPECT_FALSE(both.onlyShapes);
    // HideOp needs no Invalidate after it, unlike the bare SetHidden, which leaves kept results
    // standing.
    c->HideOp(box, 1);
    const Seen circleOnly = look();
    EXPECT_LT(circleOnly.faces, both.faces);
    EXPECT_EQ(circleOnly.splines, 1);
    EXPECT_FLOAT_EQ(circleOnly.bottom, 20.0f);  // the lowest point is the circle's now
    EXPECT_TRUE(circleOnly.onlyShapes);
    c->HideOp(box, 0);
    const Seen again = look();
    EXPECT_EQ(again.faces, both.faces);
    EXPECT_FLOAT_EQ(again.bottom, both.bottom);
    EXPECT_FALSE(again.onlyShapes);
    c->DeleteThis();
}

TEST_F(CombinedGeometryTest, RayHitsTheCombinedMeshWithTheComponentsPlaced) {
    auto* c = new GeometryTestComposite();
    c->AddComponent(CreateBoxObject(1, 1, 1), TransMatrix(Point3(10, 0, 0)));
    c->AddComponent(CreateBoxObject(1, 1, 1), TransMatrix(Point3(0, 0, 5)));
    // The first box's top is at z = 1, so the distance is 50 - 1 = 49. The second is lifted by 5,
    // which puts its top at 6 and gives 44.
    Ray ray = RayDown(Point3(10, 0, 50));
    float at = 0;
    Point3 n;
    ASSERT_EQ(c->IntersectRay(0, ray, at, n), 1);
    EXPECT_FLOAT_EQ(at, 49.0f);
    ray.p = Point3(0, 0, 50);
    ASSERT_EQ(c->IntersectRay(0, ray, at, n), 1);
    EXPECT_FLOAT_EQ(at, 44.0f);
    // x = 5 lies between the boxes, which reach from -0.5 to 0.5 and from 9.5 to 10.5.
    ray.p = Point3(5, 0, 50);
    // A marker value: a miss must leave the caller's distance as it was.
    at = 3.0f;
    EXPECT_EQ(c->IntersectRay(0, ray, at, n), 0);
    EXPECT_EQ(at, 3.0f);
    c->DeleteThis();
}

TEST_F(CombinedGeometryTest, CombinedShapeHoldsTheShapeComponentsSplinesInOrder) {
    auto* c = new GeometryTestComposite();
    SplineShape* circle = CreateCircleShape(1);
    // A step count set by hand, so that the combined shape's count can be traced to the circle.
    circle->shape.steps = 2;
    circle->SetChannelValidity(GEOM_CHAN_NUM, Interval(0, 10));
    TriObject* box = CreateBoxObject(1, 1, 1);
    box->SetChannelValidity(GEOM_CHAN_NUM, Interval(3, 4));  // gives no shape: does not narrow
    SplineShape* rect = CreateRectangleShape(2, 2);
    rect->shape.NewSpline()->AddKnot(SplineKnot::Corner(Point3(7, 7, 7)));  // a second spline
    c->AddComponent(box);
    c->AddComponent(circle, TransMatrix(Point3(0, 0, 1)));
    c->AddComponent(rect, TransMatrix(Point3(10, 0, 0)));

    BezierShape shape;
    // Time 5 is outside the box's 3 to 4, yet the result is valid over the circle's whole
    // interval.
    c->CombineComponentShapes(5, shape);
    ASSERT_EQ(shape.SplineCount(), 3);
    // Each knot is moved by its component's transform: (1, 0, 0) rises by 1, while the rectangle's
    // (-1, -1, 0) and (7, 7, 7) shift by 10 in x.
    EXPECT_EQ(shape.GetSpline(0)->GetKnotPoint(0), Point3(1, 0, 1));
    EXPECT_EQ(shape.GetSpline(1)->GetKnotPoint(0), Point3(9, -1, 0));
    EXPECT_EQ(shape.GetSpline(2)->GetKnotPoint(0), Point3(17, 7, 7));
    EXPECT_EQ(shape.steps, 2);  // from the first component that brought splines
    EXPECT_EQ(c->ShapeValid(), Interval(0, 10));
    EXPECT_NE(c->ShapeCache().CachedPolyShape(), nullptr);
    // The selection sets are sized to the combined shape, four knots for the rectangle's spline
    // and three splines in all, and start with nothing selected.
    EXPECT_EQ(shape.VertSel(1).GetSize(), 4);
    EXPECT_EQ(shape.PolySel().GetSize(), 3);
    EXPECT_EQ(shape.PolySel().NumberSet(), 0);

    circle->shape.Transform(TransMatrix(Point3(0, 0, 100)));  // unannounced
    BezierShape again;
    // 10 is the last time of the interval and still belongs to it, so the moved circle stays
    // unseen; at 11 the shape is rebuilt and the knot's z becomes 1 + 100.
    c->CombineComponentShapes(10, again);
    EXPECT_EQ(again, shape);
    c->CombineComponentShapes(11, again);
    EXPECT_EQ(again.GetSpline(0)->GetKnotPoint(0), Point3(1, 0, 101));
    c->DeleteThis();
}

TEST_F(CombinedGeometryTest, AShapeWhosePipelineMakesAMeshGivesAMeshAndNoShape) {
    auto* c = new GeometryTestComposite();
    auto* pipe = new DerivedObject(CreateCircleShape(1));
    pipe->AddModifier(new ExtrudeModifier(2.0f));
    c->AddComponent(pipe);
    c->AddComponent(CreateRectangleShape(1, 1));
    Mesh mesh;
    BezierShape shape;
    c->CombineComponentMeshes(0, mesh);
    c->CombineComponentShapes(0, shape);
    EXPECT_EQ(mesh.getBoundingBox().pmax.z, 2.0f);
    // The rectangle is still a shape and adds its two cap faces; the remaining faces are the
    // extruded circle's.
    EXPECT_EQ(mesh.getNumFaces(), static_cast<TriObject*>(pipe->Eval(0).obj)->mesh.getNumFaces() + 2);
    EXPECT_EQ(shape.SplineCount(), 1);  // the rectangle only
    EXPECT_FALSE(c->HasOnlyShapeOperands(0));
    c->DeleteThis();
}

TEST_F(CombinedGeometryTest, RenderMeshTakesWhatEachComponentRendersAs) {
    auto* c = new GeometryTestComposite();
    TriObject* box = CreateBoxObject(1, 1, 1);
    box->SetChannelValidity(GEOM_CHAN_NUM, Interval(0, 10));
    SplineShape* tube = CreateCircleShape(5);
    ShapeRenderParams* params = tube->MakeRenderParams();
    // This makes the circle contribute its render mesh, while the rectangle below has no such
    // settings and contributes its caps.
    params->renderable = true;
    params->sides = 3;
    SplineShape* flat = CreateRectangleShape(2, 2);
    auto* convertible = new Convertible();
    c->AddComponent(box);
    c->AddComponent(tube, TransMatrix(Point3(0, 0, 10)));
    c->AddComponent(flat);
    c->AddComponent(new Inert());
    c->AddComponent(convertible);

    View view;
    Mesh render;
    render.setNumVerts(5);  // whatever the mesh held goes
    c->CombineRenderMeshes(3, nullptr, view, render);
    BOOL needDelete = 0;
    Mesh* tubeMesh = tube->GetRenderMesh(0, nullptr, view, needDelete);
    const Mesh flatCaps = CapsOf(*flat);
    // Made by a separate converter, so that the count checked below belongs to the component
    // alone: one conversion for the whole render mesh.
    auto* triangle = static_cast<TriObject*>(Convertible().ConvertToType(0, triObjectClassID));
    const Matrix3 lift = TransMatrix(Point3(0, 0, 10));
    EXPECT_EQ(render, PairwiseCombination({&box->mesh, tubeMesh, &flatCaps, &triangle->mesh},
                                          {Matrix3(), lift, Matrix3(), Matrix3()}));
    EXPECT_EQ(convertible->conversions, 1);
    // The box's 0 to 10 is the one interval set here, and it limits the render result too.
    EXPECT_EQ(c->ObjValid(), Interval(0, 10));
    delete tubeMesh;
    triangle->DeleteMe();
    c->DeleteThis();
}

TEST_F(CombinedGeometryTest, AMeshHandedOutStaysAsItWasWhenTheCacheIsRebuilt) {
    auto* c = new GeometryTestComposite();
    TriObject* box = CreateBoxObject(1, 1, 1);
    c->AddComponent(box);
    Mesh out;
    c->CombineComponentMeshes(0, out);
    const Mesh kept = out;
    // Built before the vertex moves, because it reads the box's mesh as it is now.
    const Mesh before = PairwiseCombination({&box->mesh}, {Matrix3()});
    box->mesh.setVert(0, Point3(-9, -9, -9));
    // Tells the composite of the change. Without it the cache would go on serving the old mesh, as
    // it does for an unannounced edit.
    box->NotifyDependents(FOREVER, PART_GEOM, REFMSG_CHANGE);
    c->CombineComponentMeshes(0, out);  // the same mesh again, rebuilt in place
    EXPECT_EQ(out.getVert(0), Point3(-9, -9, -9));
    // The copy taken earlier must not share data that the rebuild overwrites.
    EXPECT_EQ(kept, before);
    EXPECT_EQ(c->MeshCache(), out);
    c->DeleteThis();
}
