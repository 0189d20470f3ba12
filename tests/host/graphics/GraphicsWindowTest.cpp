#include "host/graphics/GraphicsWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// A 200 x 100 viewport, orthographic at 10 pixels a unit, looking down -Z
// from the origin: world (x, y) lands on pixel (100 + 10x, 50 - 10y).
class GraphicsWindowTest : public ::testing::Test {
protected:
    GraphicsWindowTest() : gw(200, 100) {
        gw.setView(Matrix3());
        gw.setOrthographic(10.0f);
    }

    void Pick(int type, int crossing, IPoint2* p, int epsi = 2) {
        HitRegion hr;
        MakeHitRegion(hr, type, crossing, epsi, p);
        gw.setHitRegion(&hr);
        gw.setRndLimits(gw.getRndLimits() | GW_PICK);
        gw.clearHitCode();
    }

    GraphicsWindow gw;
};

TEST_F(GraphicsWindowTest, ProjectsThroughTransformAndCamera) {
    Point3 out;
    ASSERT_TRUE(gw.transPoint(Point3(2.0f, 1.0f, -5.0f), out));
    EXPECT_TRUE(out.Equals(Point3(120.0f, 40.0f, 5.0f)));

    // The current transform applies before the camera.
    gw.setTransform(TransMatrix(Point3(-2.0f, 0.0f, 0.0f)));
    ASSERT_TRUE(gw.transPoint(Point3(2.0f, 1.0f, -5.0f), out));
    EXPECT_TRUE(out.Equals(Point3(100.0f, 40.0f, 5.0f)));

    // A 90 degree perspective: a point at depth d and height d/2 sits half
    // way from the centre to the edge; behind the camera nothing is seen.
    ASSERT_TRUE(gw.setPerspective(1.5707963f));
    gw.setTransform(Matrix3());
    ASSERT_TRUE(gw.transPoint(Point3(5.0f, 0.0f, -10.0f), out));
    EXPECT_NEAR(out.x, 150.0f, 1e-3f);
    EXPECT_NEAR(out.y, 50.0f, 1e-3f);
    EXPECT_FALSE(gw.transPoint(Point3(0.0f, 0.0f, 1.0f), out));
}

// The ray through a pixel passes through every world point that lands on
// that pixel, and a pixel's world size at a depth matches what the
// projection does there; in both kinds of camera, turned and moved.
TEST_F(GraphicsWindowTest, PixelRaysAndWorldSizeInvertTheProjection) {
    const Matrix3 camera = RotateXMatrix(0.4f) * TransMatrix(Point3(1, -2, -30));
    const Point3 points[] = {Point3(0, 0, 0), Point3(3, -1, 2), Point3(-4, 2, -5)};
    for (bool perspective : {false, true}) {
        gw.setView(camera);
        ASSERT_TRUE(perspective ? gw.setPerspective(0.9f) : gw.setOrthographic(10.0f));
        for (const Point3& p : points) {
            Point3 pixel, beside;
            ASSERT_TRUE(gw.transPoint(p, pixel));
            const Ray ray = gw.pixelRay(pixel.x, pixel.y);
            EXPECT_NEAR(ray.dir.Length(), 1.0f, 1e-5f);
            const Point3 closest = ray.p + ray.dir * DotProd(p - ray.p, ray.dir);
            EXPECT_TRUE(closest.Equals(p, 1e-3f)) << perspective;
            // A world step of one pixel's size across the view moves one pixel.
            const Point3 across = Inverse(camera).VectorTransform(Point3(1, 0, 0));
            ASSERT_TRUE(gw.transPoint(p + across * gw.worldPerPixel(p), beside));
            EXPECT_NEAR(beside.x - pixel.x, 1.0f, 1e-3f) << perspective;
        }
    }
}

TEST_F(GraphicsWindowTest, RejectsBadCameraValues) {
    EXPECT_FALSE(gw.setPerspective(0.0f));
    EXPECT_FALSE(gw.setPerspective(3.2f));
    EXPECT_FALSE(gw.setPerspective(std::nanf("")));
    EXPECT_FALSE(gw.setOrthographic(-1.0f));
    EXPECT_FALSE(gw.setOrthographic(INFINITY));
    EXPECT_FALSE(gw.isPerspectiveView());  // still the orthographic camera

    gw.setViewportSize(0, -5);
    EXPECT_EQ(gw.getWinSizeX(), 1);
    EXPECT_EQ(gw.getWinSizeY(), 1);
}

TEST_F(GraphicsWindowTest, RecordsPolylinesWithTheirColoursAndEdges) {
    const Point3 pts[3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
    const Point3 rgb[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    gw.setColor(LINE_COLOR, 0.5f, 0.5f, 0.5f);

    gw.polyline(3, pts, nullptr, 0, nullptr);  // open: two edges, line colour
    const int hideMiddle[3] = {1, 0, 1};
    gw.polyline(3, pts, rgb, 1, hideMiddle);  // closed, edge 1 hidden

    const auto& lines = gw.DrawnLines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].primitive, 0);
    EXPECT_EQ(lines[1].primitive, 0);
    EXPECT_EQ(lines[0].color, Point3(0.5f, 0.5f, 0.5f));
    EXPECT_TRUE(lines[1].pixelB.Equals(Point3(110.0f, 40.0f, 0.0f)));

    // The second polyline: edge 0 in point 0's colour, edge 2 (closing) in point 2's.
    EXPECT_EQ(lines[2].primitive, 1);
    EXPECT_EQ(lines[2].color, rgb[0]);
    EXPECT_EQ(lines[3].color, rgb[2]);
    EXPECT_EQ(lines[3].worldA, pts[2]);
    EXPECT_EQ(lines[3].worldB, pts[0]);
    EXPECT_EQ(gw.PrimitiveCount(), 2);

    // Too few points or none at all draw nothing.
    gw.polyline(1, pts, nullptr, 1, nullptr);
    gw.polyline(3, nullptr, nullptr, 0, nullptr);
    EXPECT_EQ(gw.DrawnLines().size(), 4u);

    gw.ClearDrawing();
    EXPECT_TRUE(gw.DrawnLines().empty());
    EXPECT_EQ(gw.PrimitiveCount(), 0);
}

TEST_F(GraphicsWindowTest, SegmentBatchIsOnePrimitiveInWorldSpace) {
    gw.setTransform(TransMatrix(Point3(0.0f, 0.0f, -1.0f)));
    const Point3 a[2] = {{0, 0, 0}, {1, 0, 0}};
    const Point3 b[2] = {{0, 1, 0}, {1, 1, 0}};
    gw.startSegments();
    gw.segment(a, 1);
    gw.segment(b, 0);  // invisible
    gw.segment(b, 1);
    gw.endSegments();
    gw.segment(a, 1);  // outside a batch: a primitive of its own

    const auto& lines = gw.DrawnLines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].primitive, lines[1].primitive);
    EXPECT_NE(lines[2].primitive, lines[0].primitive);
    EXPECT_EQ(lines[1].worldA, Point3(0.0f, 1.0f, -1.0f));
}

TEST_F(GraphicsWindowTest, PerspectiveLinesAreCutAtTheCamera) {
    ASSERT_TRUE(gw.setPerspective(1.5707963f));
    const Point3 through[2] = {{0, 0, -10}, {0, 0, 10}};
    const Point3 behind[2] = {{0, 0, 1}, {1, 0, 2}};
    gw.segment(through, 1);
    gw.segment(behind, 1);

    ASSERT_EQ(gw.DrawnLines().size(), 1u);
    const DrawnLine& line = gw.DrawnLines()[0];
    EXPECT_TRUE(std::isfinite(line.pixelB.x) && std::isfinite(line.pixelB.y));
    EXPECT_GT(line.pixelB.z, 0.0f);
}

TEST_F(GraphicsWindowTest, PickModeTestsInsteadOfDrawing) {
    // The line from pixel (100, 50) to (120, 50).
    const Point3 seg[2] = {{0, 0, 0}, {2, 0, 0}};
    IPoint2 close{110, 53};
    Pick(POINT_RGN, 0, &close, 4);

    gw.segment(seg, 1);
    EXPECT_TRUE(gw.DrawnLines().empty());
    EXPECT_TRUE(gw.checkHitCode());
    EXPECT_EQ(gw.getHitDistance(), 3u);

    // The hit code stays set by a later miss, until it is cleared.
    const Point3 away[2] = {{0, 4, 0}, {2, 4, 0}};
    gw.segment(away, 1);
    EXPECT_TRUE(gw.checkHitCode());
    gw.clearHitCode();
    gw.segment(away, 1);
    EXPECT_FALSE(gw.checkHitCode());

    // Leaving pick mode draws again.
    gw.setRndLimits(gw.getRndLimits() & ~GW_PICK);
    gw.segment(away, 1);
    EXPECT_EQ(gw.DrawnLines().size(), 1u);
}

TEST_F(GraphicsWindowTest, WindowNeedsTheWholePolylineCrossingAnyPart) {
    // A square from pixel (100, 50) to (120, 30); the rectangle covers only its left half.
    const Point3 square[4] = {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}};
    IPoint2 rect[2] = {{90, 20}, {110, 60}};
    IPoint2 all[2] = {{90, 20}, {130, 60}};

    Pick(RECT_RGN, 0, rect);
    gw.polyline(4, square, nullptr, 1, nullptr);
    EXPECT_FALSE(gw.checkHitCode());

    // Hiding the edges that leave the rectangle makes the rest wholly inside.
    const int leftOnly[4] = {0, 0, 0, 1};
    gw.polyline(4, square, nullptr, 1, leftOnly);
    EXPECT_TRUE(gw.checkHitCode());

    Pick(RECT_RGN, 1, rect);
    gw.polyline(4, square, nullptr, 1, nullptr);
    EXPECT_TRUE(gw.checkHitCode());
    EXPECT_EQ(gw.getHitDistance(), 0u);

    Pick(RECT_RGN, 0, all);
    gw.polyline(4, square, nullptr, 1, nullptr);
    EXPECT_TRUE(gw.checkHitCode());
}

TEST_F(GraphicsWindowTest, ALineCutByTheCameraIsNeverInsideAWindow) {
    ASSERT_TRUE(gw.setPerspective(1.5707963f));
    const Point3 through[2] = {{0, 0, -10}, {0, 0, 10}};
    IPoint2 everything[2] = {{-100000, -100000}, {100000, 100000}};
    Pick(RECT_RGN, 0, everything);
    gw.segment(through, 1);
    EXPECT_FALSE(gw.checkHitCode());

    Pick(RECT_RGN, 1, everything);
    gw.segment(through, 1);
    EXPECT_TRUE(gw.checkHitCode());
}

TEST_F(GraphicsWindowTest, NoRegionHitsNothing) {
    const Point3 seg[2] = {{0, 0, 0}, {2, 0, 0}};
    gw.setHitRegion(nullptr);
    gw.setRndLimits(GW_PICK);
    gw.clearHitCode();
    gw.segment(seg, 1);
    EXPECT_FALSE(gw.checkHitCode());
}

TEST_F(GraphicsWindowTest, KeepsColourMaterialAndLimits) {
    gw.setColor(LINE_COLOR, Point3(0.1f, 0.2f, 0.3f));
    EXPECT_EQ(gw.getColor(LINE_COLOR), Point3(0.1f, 0.2f, 0.3f));

    Material m;
    m.Kd = Point3(1.0f, 0.0f, 0.0f);
    gw.setMaterial(m, 2);
    EXPECT_EQ(gw.getMaterial(), m);
    EXPECT_EQ(gw.getMaterialIndex(), 2);

    gw.setRndLimits(GW_BOX_MODE | GW_ILLUM);
    EXPECT_EQ(gw.getRndLimits(), GW_BOX_MODE | GW_ILLUM);
}

// The look-at camera sits at eye and sees target in the picture's centre,
// with up showing upwards; input that leaves no camera changes nothing.
TEST_F(GraphicsWindowTest, LookAtCentresTheTargetWithUpUpwards) {
    ASSERT_TRUE(gw.setPerspective(0.9f));
    ASSERT_TRUE(gw.setLookAt(Point3(5, -6, 4), Point3(1, 2, 0.5f)));
    Point3 centre, above;
    ASSERT_TRUE(gw.transPoint(Point3(1, 2, 0.5f), centre));
    EXPECT_NEAR(centre.x, 100.0f, 1e-3f);
    EXPECT_NEAR(centre.y, 50.0f, 1e-3f);
    EXPECT_NEAR(centre.z, Point3(4, -8, 3.5f).Length(), 1e-3f);
    ASSERT_TRUE(gw.transPoint(Point3(1, 2, 1.5f), above));
    EXPECT_LT(above.y, centre.y);  // pixels run down
    EXPECT_NEAR(above.x, 100.0f, 1e-3f);
    EXPECT_TRUE((Point3(5, -6, 4) * gw.getView()).Equals(Point3(0, 0, 0), 1e-4f));

    const Matrix3 before = gw.getView();
    struct Case {
        Point3 eye, target, up;
    };
    const Case refused[] = {
        {Point3(1, 1, 1), Point3(1, 1, 1), Point3(0, 0, 1)},   // no line of sight
        {Point3(0, 0, 9), Point3(0, 0, 0), Point3(0, 0, 1)},   // up along it
        {Point3(0, 0, 9), Point3(0, 0, 0), Point3(0, 0, -2)},  // and against it
        {Point3(1, 0, 0), Point3(0, 0, 0), Point3(0, 0, 0)},   // no up
    };
    for (const Case& c : refused) {
        EXPECT_FALSE(gw.setLookAt(c.eye, c.target, c.up));
        EXPECT_EQ(gw.getView(), before);
    }
}

// After zoomToFit every corner of the box lands inside the viewport less
// the margin, and the box fills it along one axis; the camera keeps the
// direction it looked in. A box behind a camera or beside the picture, as a
// wrong view leaves it, is brought into view.
TEST_F(GraphicsWindowTest, ZoomToFitFramesTheBoxFromTheSameDirection) {
    const Box3 boxes[] = {Box3(Point3(-1, -2, 0), Point3(3, 1, 1.5f)), Box3(Point3(40, 40, 40), Point3(41, 60, 40.5f)),
                          Box3(Point3(-0.01f, 0, 0), Point3(0.01f, 0, 0))};
    const int margin = 10;
    for (bool perspective : {true, false}) {
        for (const Box3& box : boxes) {
            ASSERT_TRUE(perspective ? gw.setPerspective(0.7f) : gw.setOrthographic(10.0f));
            // Looking away from the box, from inside it or past it.
            ASSERT_TRUE(gw.setLookAt(box.Center() + Point3(1, 2, 1), box.Center() + Point3(3, 5, 2)));
            const Point3 sight = gw.getView().VectorTransform(Point3(1, 1, 0));
            ASSERT_TRUE(gw.zoomToFit(box, margin));
            EXPECT_TRUE(gw.getView().VectorTransform(Point3(1, 1, 0)).Equals(sight, 1e-4f));
            float lowX = 1e9f, highX = -1e9f, lowY = 1e9f, highY = -1e9f;
            for (int i = 0; i < 8; ++i) {
                Point3 pixel;
                ASSERT_TRUE(gw.transPoint(box[i], pixel));
                EXPECT_GT(pixel.z, 0.0f);
                lowX = std::min(lowX, pixel.x), highX = std::max(highX, pixel.x);
                lowY = std::min(lowY, pixel.y), highY = std::max(highY, pixel.y);
            }
            EXPECT_GE(lowX, margin - 0.01f);
            EXPECT_LE(highX, 200 - margin + 0.01f);
            EXPECT_GE(lowY, margin - 0.01f);
            EXPECT_LE(highY, 100 - margin + 0.01f);
            // Filled along x or y: within a pixel of the margin on some side.
            const float slack = std::min({lowX - margin, 200 - margin - highX, lowY - margin, 100 - margin - highY});
            EXPECT_LT(slack, 1.0f) << (perspective ? "perspective" : "orthographic");
        }
    }
}

TEST_F(GraphicsWindowTest, ZoomToFitRefusesWhatLeavesNoPicture) {
    const Matrix3 before = gw.getView();
    Box3 empty;
    EXPECT_FALSE(gw.zoomToFit(empty));
    const Box3 box(Point3(0, 0, 0), Point3(1, 1, 1));
    EXPECT_FALSE(gw.zoomToFit(box, 50));  // half the viewport's height
    EXPECT_FALSE(gw.zoomToFit(box, -1));
    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_FALSE(gw.zoomToFit(Box3(Point3(0, 0, 0), Point3(inf, 1, 1))));
    EXPECT_EQ(gw.getView(), before);
    // A point has no size to fill the viewport with: it is centred.
    ASSERT_TRUE(gw.zoomToFit(Box3(Point3(3, 4, 5), Point3(3, 4, 5))));
    Point3 pixel;
    ASSERT_TRUE(gw.transPoint(Point3(3, 4, 5), pixel));
    EXPECT_TRUE(pixel.Equals(Point3(100, 50, pixel.z), 1e-3f));
}

// Lines drawn outside the viewport are recorded but not counted as seen.
TEST_F(GraphicsWindowTest, LinesInViewportCountsOnlyWhatReachesThePicture) {
    const Point3 inside[] = {Point3(-1, 0, -5), Point3(1, 0, -5)};
    const Point3 beside[] = {Point3(50, 0, -5), Point3(60, 0, -5)};
    const Point3 across[] = {Point3(-50, 1, -5), Point3(50, 1, -5)};  // both ends outside
    gw.polyline(2, beside, nullptr, 0, nullptr);
    EXPECT_EQ(gw.DrawnLines().size(), 1u);
    EXPECT_EQ(gw.LinesInViewport(), 0);
    gw.polyline(2, inside, nullptr, 0, nullptr);
    gw.polyline(2, across, nullptr, 0, nullptr);
    EXPECT_EQ(gw.LinesInViewport(), 2);
}

}  // namespace
