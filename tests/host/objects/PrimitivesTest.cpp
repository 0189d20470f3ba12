// The ready-made box, circle and rectangle.
#include "host/objects/Primitives.h"
#include "support/GeometryFixtures.h"

#include <gtest/gtest.h>

TEST(PrimitivesTest, BoxStandsOnTheGroundWithOutwardSidesAndAMaterialEach) {
    Mesh box;
    BuildBoxMesh(box, 4, 2, -3);  // sizes count by their absolute value
    ASSERT_EQ(box.getNumVerts(), 8);
    ASSERT_EQ(box.getNumFaces(), 12);
    // The first size runs along y and the second along x, both centred, while the third rises from
    // z = 0.
    EXPECT_EQ(box.getBoundingBox().pmin, Point3(-1, -2, 0));
    EXPECT_EQ(box.getBoundingBox().pmax, Point3(1, 2, 3));
    EXPECT_TRUE(FacesPointAwayFrom(box, Point3(0, 0, 1.5f)));
    EXPECT_NEAR(SurfaceArea(box), 2 * (8 + 6 + 12), 1e-4f);
    // Indexed by material ID, so the order matters: bottom, top, then the sides facing -y, +x, +y
    // and -x.
    const Point3 sideNormal[6] = {{0, 0, -1}, {0, 0, 1}, {0, -1, 0}, {1, 0, 0}, {0, 1, 0}, {-1, 0, 0}};
    for (int f = 0; f < 12; ++f) {
        // Two consecutive triangles form a side: faces 6 and 7 both give 3, the side facing +x.
        EXPECT_EQ(box.getFaceMtlIndex(f), f / 2);
        EXPECT_TRUE(box.getFaceNormal(f).Equals(sideNormal[f / 2])) << "face " << f;
    }
}

TEST(PrimitivesTest, CircleAndRectangleAreClosedOutlinesOfTheirSize) {
    // The negative radius counts by its absolute value, so the points below lie 3 from the centre.
    SplineShape* circle = CreateCircleShape(-3.0f);
    SplineShape* rect = CreateRectangleShape(4, 6);
    const Spline3D& c = *circle->shape.GetSpline(0);
    const Spline3D& r = *rect->shape.GetSpline(0);
    EXPECT_TRUE(c.Closed());
    EXPECT_TRUE(r.Closed());
    ASSERT_EQ(c.KnotCount(), 4);
    // Cubic Bezier pieces only approximate a circle, hence the wider tolerance between knots.
    for (int seg = 0; seg < 4; ++seg)
        for (float u : {0.0f, 0.25f, 0.5f}) EXPECT_NEAR(c.InterpBezier3D(seg, u).Length(), 3.0f, 0.01f);
    ASSERT_EQ(r.KnotCount(), 4);
    EXPECT_EQ(r.GetKnotPoint(0), Point3(-3, -2, 0));
    EXPECT_EQ(r.GetKnotPoint(2), Point3(3, 2, 0));
    for (int seg = 0; seg < 4; ++seg) EXPECT_TRUE(r.IsStraight(seg));
    // The vertex selection must already have one bit for each of the four knots.
    EXPECT_EQ(circle->shape.VertSel(0).GetSize(), 4);
    circle->DeleteMe();
    rect->DeleteMe();
}
