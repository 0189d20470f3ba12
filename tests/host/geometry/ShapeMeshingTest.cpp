// Shapes made into meshes: caps of closed outlines, the renderable tubes,
// and the spline-shape object's conversion and render mesh built on them.
#include "host/geometry/ShapeMeshing.h"
#include "host/objects/LinearShape.h"
#include "host/objects/Primitives.h"
#include "host/objects/SplineShape.h"
#include "host/objects/TriObject.h"
#include "host/refs/ClassDesc.h"
#include "host/refs/Hold.h"
#include "host/viewport/View.h"
#include "support/GeometryFixtures.h"

#include <gtest/gtest.h>

#include <cmath>

using tavlo::AppendCap;
using tavlo::BuildCapMesh;
using tavlo::BuildTubeMesh;

namespace {

// Points are joined in the order given, and closing adds the edge from the last point back to the
// first, so a caller doesn't repeat the first point. The order also sets which side a cap faces.
// Every point gets the same material.
PolyLine Outline(std::initializer_list<Point3> points, bool closed = true, MtlID mat = 0) {
    PolyLine line;
    for (const Point3& p : points) line.Append(PolyPt(p, mat));
    if (closed) line.Close();
    return line;
}

// The mesh starts empty, so face and vertex numbers count from 0. The face count that AppendCap
// returns is dropped here; tests that need it call AppendCap themselves.
Mesh Cap(const PolyLine& line) {
    Mesh m;
    AppendCap(line, m);
    return m;
}

}  // namespace

TEST(ShapeMeshingTest, CapsFaceTheCounterClockwiseSide) {
    const Mesh ccw = Cap(Outline({{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {0, 1, 0}}));
    ASSERT_EQ(ccw.getNumFaces(), 2);
    EXPECT_FLOAT_EQ(SurfaceArea(ccw), 2.0f);
    for (int f = 0; f < 2; ++f) EXPECT_TRUE(ccw.getFaceNormal(f).Equals(Point3(0, 0, 1)));

    // The same rectangle with its corners in the opposite order, so the normals must turn to -z.
    const Mesh cw = Cap(Outline({{0, 0, 0}, {0, 1, 0}, {2, 1, 0}, {2, 0, 0}}));
    for (int f = 0; f < cw.getNumFaces(); ++f) EXPECT_TRUE(cw.getFaceNormal(f).Equals(Point3(0, 0, -1)));

    // An outline in a vertical plane is capped in that plane.
    const Mesh wall = Cap(Outline({{0, 0, 0}, {0, 3, 0}, {0, 3, 3}, {0, 0, 3}}));
    // The outline runs along +y and then +z, and y cross z is +x, which gives the normal expected
    // below. The area is 3 x 3 = 9.
    EXPECT_FLOAT_EQ(SurfaceArea(wall), 9.0f);
    EXPECT_TRUE(wall.getFaceNormal(0).Equals(Point3(1, 0, 0)));
}

TEST(ShapeMeshingTest, ConcaveOutlinesAreCappedExactly) {
    // An L of area 3 and a U of area 7: a fan from the first point would
    // spill outside both.
    const Mesh l = Cap(Outline({{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}, {1, 2, 0}, {0, 2, 0}}));
    // A simple outline of n points splits into n - 2 triangles, here 6 - 2 = 4.
    EXPECT_EQ(l.getNumFaces(), 4);
    EXPECT_NEAR(SurfaceArea(l), 3.0f, 1e-5f);
    const Mesh u =
        Cap(Outline({{0, 0, 0}, {3, 0, 0}, {3, 3, 0}, {2, 3, 0}, {2, 1, 0}, {1, 1, 0}, {1, 3, 0}, {0, 3, 0}}));
    // The 3 x 3 square less its 1 x 2 notch leaves 7. A plain fan from (0,0) would include the
    // triangle (0,0), (2,3), (2,1), which lies across the notch and faces down, so the area and
    // the normals below would both give it away.
    EXPECT_NEAR(SurfaceArea(u), 7.0f, 1e-5f);
    for (int f = 0; f < u.getNumFaces(); ++f) EXPECT_TRUE(u.getFaceNormal(f).Equals(Point3(0, 0, 1)));
}

TEST(ShapeMeshingTest, DegenerateOutlines) {
    struct Case {
        const char* what;
        PolyLine line;
        int faces;
        float area;
    };
    // Repeated points must not make faces: the six points of that row hold three distinct corners,
    // hence one triangle of area 0.5. A point in the middle of a straight edge does count: five
    // points make three faces, and the 2 x 2 square keeps its area of 4.
    const Case cases[] = {
        {"open line", Outline({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, false), 0, 0.0f},
        {"two points", Outline({{0, 0, 0}, {1, 0, 0}}), 0, 0.0f},
        {"all on a line", Outline({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}), 0, 0.0f},
        {"repeated points", Outline({{0, 0, 0}, {0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {1, 1, 0}, {0, 0, 0}}), 1, 0.5f},
        {"points along an edge", Outline({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}}), 3, 4.0f},
        // Two edges cross: at some point no ear is left, and the rest is a fan.
        {"crossing itself", Outline({{6, 3, 0}, {5, 3, 0}, {6, 6, 0}, {2, 5, 0}, {1, 6, 0}}), 3, -1.0f},
    };
    for (const Case& c : cases) {
        Mesh m;
        EXPECT_EQ(AppendCap(c.line, m), c.faces) << c.what;
        EXPECT_EQ(m.getNumFaces(), c.faces) << c.what;
        // A negative area in the table means that no area is expected, as for the outline that
        // crosses itself. Its face count and the checks on each face still apply.
        if (c.area >= 0.0f) {
            EXPECT_NEAR(SurfaceArea(m), c.area, 1e-5f) << c.what;
        }
        for (int f = 0; f < m.getNumFaces(); ++f) {
            // Face normals have unit length, so 0.5 tells a real triangle from a collapsed one
            // whose normal has no length.
            EXPECT_GT(m.getFaceNormal(f).Length(), 0.5f) << c.what << ": a face without area";
            for (int k = 0; k < 3; ++k) EXPECT_LT(m.getFace(f).v[k], static_cast<std::uint32_t>(m.getNumVerts()));
        }
    }
}

TEST(ShapeMeshingTest, CapsAppendAfterWhatTheMeshHolds) {
    Mesh m;
    BuildBoxMesh(m, 1, 1, 1);
    // The box brings 8 vertices and 12 faces, so the cap's corners start at vertex 8 and its one
    // triangle is face 12. The offset lifts the cap to z = 2, and the last argument turns it to
    // face down.
    const int added = AppendCap(Outline({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, true, 4), m, Point3(0, 0, 2), true);
    ASSERT_EQ(added, 1);
    EXPECT_EQ(m.getNumVerts(), 11);
    EXPECT_EQ(m.getFace(12).v[0], 8u);
    EXPECT_EQ(m.getFaceMtlIndex(12), 4);
    EXPECT_EQ(m.getVert(8).z, 2.0f);
    EXPECT_TRUE(m.getFaceNormal(12).Equals(Point3(0, 0, -1)));  // flipped
}

TEST(ShapeMeshingTest, TubesHaveTheThicknessAndSides) {
    PolyShape shape;
    PolyLine& open = shape.NewLine();
    open.Append(PolyPt(Point3(0, 0, 0), 1));
    open.Append(PolyPt(Point3(0, 0, 5), 2));
    open.Append(PolyPt(Point3(0, 5, 5), 3));
    Mesh tube;
    BuildTubeMesh(shape, 2.0f, 6, tube);
    // Each point gets a ring of six vertices. The line is open, so three points make two segments,
    // each with 6 sides of 2 triangles: 24 faces.
    ASSERT_EQ(tube.getNumVerts(), 3 * 6);
    ASSERT_EQ(tube.getNumFaces(), 2 * 6 * 2);
    // The first ring lies around the first point at the tube's radius.
    for (int k = 0; k < 6; ++k) {
        // A thickness of 2 is a diameter, hence the radius of 1. The ring stays at z = 0 because
        // the first segment runs along z and the ring stands square to it.
        EXPECT_NEAR((tube.getVert(k) - Point3(0, 0, 0)).Length(), 1.0f, 1e-5f);
        EXPECT_NEAR(tube.getVert(k).z, 0.0f, 1e-5f);
    }
    // Faces come segment by segment, 12 to each, and a segment takes the material of the point it
    // starts from. Material 3 belongs to the last point, which starts no segment in an open line.
    EXPECT_EQ(tube.getFaceMtlIndex(0), 1);
    EXPECT_EQ(tube.getFaceMtlIndex(12), 2);
    // The faces of the first, straight segment point away from its axis.
    for (int f = 0; f < 12; ++f) {
        // The first segment lies on the z axis, so dropping z leaves the direction straight out
        // from that axis.
        Point3 mid = FaceCentre(tube, f);
        mid.z = 0.0f;
        EXPECT_GT(DotProd(tube.getFaceNormal(f), mid), 0.0f);
    }
}

TEST(ShapeMeshingTest, ClosedLinesCloseTheirTubes) {
    BezierShape circle;
    BuildCircleShape(circle, 10.0f);
    PolyShape lines;
    circle.MakePolyShape(lines, 2);
    Mesh tube;
    BuildTubeMesh(lines, 1.0f, 2, tube);  // fewer than three sides make three
    // Four knots with 2 steps between neighbours give 4 x (1 + 2) = 12 points. Being closed, the
    // line has 12 segments rather than 11, as the last ring joins the first.
    EXPECT_EQ(tube.getNumVerts(), 12 * 3);
    EXPECT_EQ(tube.getNumFaces(), 12 * 3 * 2);
    // Outward: away from the nearest point of the circle the tube follows.
    for (int f = 0; f < tube.getNumFaces(); ++f) {
        const Point3 mid = FaceCentre(tube, f);
        const Point3 axis = Normalize(Point3(mid.x, mid.y, 0)) * 10.0f;
        EXPECT_GT(DotProd(tube.getFaceNormal(f), mid - axis), 0.0f);
    }
    // The mesh still holds the 72 faces of the previous tube, so this also shows that a build
    // replaces the old contents even when it makes nothing.
    BuildTubeMesh(lines, 0.0f, 8, tube);
    EXPECT_EQ(tube.getNumFaces(), 0);
}

class SplineShapeMeshTest : public GeometryTest {};

TEST_F(SplineShapeMeshTest, ConvertsToItselfAndToItsCaps) {
    SplineShape* rect = CreateRectangleShape(4, 2);
    // A limited validity is set first so that the check on the converted object can show that it
    // carries over.
    rect->SetChannelValidity(GEOM_CHAN_NUM, Interval(0, 10));
    EXPECT_TRUE(rect->CanConvertToType(splineShapeClassID));
    EXPECT_TRUE(rect->CanConvertToType(triObjectClassID));
    EXPECT_FALSE(rect->CanConvertToType(Class_ID(0x1234, 0)));
    // Converting to its own class returns the object itself, not a copy, so the result must not be
    // deleted separately. The TriObject made further down is a new object and gets its own
    // DeleteMe.
    EXPECT_EQ(rect->ConvertToType(0, splineShapeClassID), rect);
    EXPECT_EQ(rect->ConvertToType(0, Class_ID(0x1234, 0)), nullptr);

    auto* tri = dynamic_cast<TriObject*>(rect->ConvertToType(0, triObjectClassID));
    ASSERT_NE(tri, nullptr);
    EXPECT_EQ(tri->mesh.getNumVerts(), 4);  // straight sides are not stepped
    EXPECT_EQ(tri->mesh.getNumFaces(), 2);
    EXPECT_FLOAT_EQ(SurfaceArea(tri->mesh), 8.0f);
    EXPECT_EQ(tri->ObjectValidity(5), Interval(0, 10));
    tri->DeleteMe();
    rect->DeleteMe();
}

TEST_F(SplineShapeMeshTest, RendersAsTubesWhenRenderableElseAsCaps) {
    SplineShape* circle = CreateCircleShape(5.0f);
    View view;
    BOOL needDelete = 0;
    Mesh* capped = circle->GetRenderMesh(0, nullptr, view, needDelete);
    // needDelete set to 1 hands the mesh to the caller, hence the delete once the checks are done.
    EXPECT_EQ(needDelete, 1);
    // The circle has four knots, each followed by its steps, and a cap of n points has n - 2
    // triangles.
    EXPECT_EQ(capped->getNumVerts(), 4 * (1 + circle->shape.steps));
    EXPECT_EQ(capped->getNumFaces(), capped->getNumVerts() - 2);
    delete capped;

    ShapeRenderParams* params = circle->MakeRenderParams();
    params->renderable = true;
    params->thickness = 0.5f;
    params->sides = 4;
    EXPECT_EQ(circle->IsRenderable(), 1);
    needDelete = 0;
    Mesh* tube = circle->GetRenderMesh(0, nullptr, view, needDelete);
    EXPECT_EQ(needDelete, 1);
    EXPECT_EQ(tube->getNumVerts(), 4 * (1 + circle->shape.steps) * 4);
    const Box3 box = tube->getBoundingBox();
    // A thickness of 0.5 reaches 0.25 to each side of the line: 0.25 above the circle's plane, and
    // 5 + 0.25 at its widest.
    EXPECT_NEAR(box.pmax.z, 0.25f, 1e-4f);
    EXPECT_NEAR(box.pmax.x, 5.25f, 0.01f);
    delete tube;
    circle->DeleteMe();
}

// Both kinds of shape render alike: as tubes of their lines when their
// rendering settings make them renderable, else as their caps.
TEST_F(SplineShapeMeshTest, EveryShapeKindRendersAsTubesWhenRenderableElseAsCaps) {
    SplineShape* spline = CreateRectangleShape(4, 2);
    PolyShape lines;
    spline->MakePolyShape(0, lines, -1, 1);  // the lines the spline renders
    ASSERT_EQ(lines.numLines(), 1);
    auto* linear = new LinearShape();
    // Both shapes now hold the same lines, so one expected mesh, built from those lines, serves
    // for either kind.
    linear->shape = lines;
    struct Case {
        const char* what;
        ShapeObject* shape;
    } cases[] = {{"spline", spline}, {"linear", linear}};
    for (const Case& k : cases) {
        for (bool renderable : {false, true}) {
            SCOPED_TRACE(testing::Message() << k.what << (renderable ? ", renderable" : ", not renderable"));
            // The settings are fetched and filled in again on each pass, so the second pass
            // switches the same shape from caps to tubes.
            ShapeRenderParams* params = k.shape->MakeRenderParams();
            params->renderable = renderable;
            params->thickness = 0.5f;
            params->sides = 4;
            Mesh expected;
            if (renderable)
                BuildTubeMesh(lines, 0.5f, 4, expected);
            else
                BuildCapMesh(lines, expected);
            View view;
            BOOL needDelete = 0;
            Mesh* mesh = k.shape->GetRenderMesh(0, nullptr, view, needDelete);
            ASSERT_NE(mesh, nullptr);
            EXPECT_EQ(needDelete, 1);
            // Two empty meshes would compare equal, so the mesh must have faces for the comparison
            // below to mean anything.
            EXPECT_GT(mesh->getNumFaces(), 0);
            EXPECT_TRUE(*mesh == expected);
            delete mesh;
        }
    }
    linear->DeleteMe();
    spline->DeleteMe();
}

TEST_F(SplineShapeMeshTest, DescriptorMakesShapesWithRenderingSettingsUnlessLoading) {
    ClassDesc* desc = GetSplineShapeDescriptor();
    EXPECT_EQ(ClassDirectory::Get().Find(SHAPE_CLASS_ID, splineShapeClassID), desc);
    EXPECT_EQ(ClassDirectory::Get().Find(GEOMOBJECT_CLASS_ID, triObjectClassID), GetTriObjectDescriptor());
    auto* fresh = static_cast<SplineShape*>(desc->Create(0));
    // The argument 1 says the object is being made for loading, and it then starts without render
    // settings; with 0 they are there from the start.
    auto* loaded = static_cast<SplineShape*>(desc->Create(1));
    EXPECT_NE(fresh->GetRenderParams(), nullptr);
    EXPECT_EQ(loaded->GetRenderParams(), nullptr);
    EXPECT_EQ(fresh->ClassID(), splineShapeClassID);
    fresh->DeleteMe();
    loaded->DeleteMe();
}
