// Bezier shapes, their splines, selections and poly-shapes.
#include "host/foundation/Exceptions.h"
#include "host/geometry/BezierShape.h"
#include "host/objects/Primitives.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// An open spline of three corner knots along x, segments with materials 1 and 2.
void OpenPolyline(BezierShape& shape) {
    Spline3D* s = shape.NewSpline();
    s->AddKnot(SplineKnot::Corner(Point3(0, 0, 0), 1));
    s->AddKnot(SplineKnot::Corner(Point3(1, 0, 0), 2));
    s->AddKnot(SplineKnot::Corner(Point3(2, 0, 0), 7));
    // The knots went in through the spline itself, so the shape's selections are sized only now: 3
    // vertices and 2 segments for the one open spline. Tests that set bits on this shape rely on
    // it.
    shape.UpdateSels();
}

}  // namespace

// An open spline has one segment fewer than knots, and none for 0 or 1 knot. Closing adds the
// segment from the last knot back to the first, so 2 knots give 2.
TEST(BezierShapeTest, SegmentsOfOpenAndClosedSplines) {
    Spline3D s;
    EXPECT_EQ(s.Segments(), 0);
    s.AddKnot(SplineKnot::Corner(Point3(0, 0, 0)));
    EXPECT_EQ(s.Segments(), 0);
    s.AddKnot(SplineKnot::Corner(Point3(1, 0, 0)));
    EXPECT_EQ(s.Segments(), 1);
    s.SetClosed();
    EXPECT_EQ(s.Segments(), 2);
    EXPECT_THROW(s.InterpBezier3D(2, 0.5f), OutOfRangeException);
    EXPECT_THROW(s.GetKnot(2), OutOfRangeException);
    // A bad index throws when reading a knot or segment, but deleting answers false.
    EXPECT_FALSE(s.DeleteKnot(5));
    s.NewSpline();
    EXPECT_EQ(s.KnotCount(), 0);
    EXPECT_FALSE(s.Closed());
}

// The second argument is the index the new knot takes, and the result is where it landed. An index
// past the end appends: 99 with three knots gives 3.
TEST(BezierShapeTest, AddKnotInsertsBeforeTheGivenKnot) {
    Spline3D s;
    s.AddKnot(SplineKnot::Corner(Point3(0, 0, 0)));
    s.AddKnot(SplineKnot::Corner(Point3(2, 0, 0)));
    EXPECT_EQ(s.AddKnot(SplineKnot::Corner(Point3(1, 0, 0)), 1), 1);
    EXPECT_EQ(s.GetKnotPoint(1), Point3(1, 0, 0));
    EXPECT_EQ(s.AddKnot(SplineKnot::Corner(Point3(3, 0, 0)), 99), 3);
}

TEST(BezierShapeTest, InterpolationFollowsTheHandles) {
    BezierShape shape;
    BuildCircleShape(shape, 10.0f);
    const Spline3D& circle = *shape.GetSpline(0);
    ASSERT_EQ(circle.Segments(), 4);
    EXPECT_TRUE(circle.InterpBezier3D(0, 0.0f).Equals(Point3(10, 0, 0)));
    EXPECT_TRUE(circle.InterpBezier3D(3, 1.0f).Equals(Point3(10, 0, 0)));  // closes back on knot 0
    const Point3 mid = circle.InterpBezier3D(0, 0.5f);
    // Cubic segments only approximate a circle, hence the loose tolerance on the radius. By
    // symmetry the middle of the first quarter lies on the diagonal x = y.
    EXPECT_NEAR(mid.Length(), 10.0f, 0.01f);
    EXPECT_NEAR(mid.x, mid.y, 1e-4f);
    // Leaving knot 0 the circle runs counter-clockwise (+y).
    EXPECT_GT(circle.TangentBezier3D(0, 0.0f).y, 0.0f);
    EXPECT_FALSE(circle.IsStraight(0));
}

TEST(BezierShapeTest, MaterialIDsBelongToSegments) {
    BezierShape shape;
    OpenPolyline(shape);
    Spline3D& s = *shape.GetSpline(0);
    EXPECT_EQ(s.GetMatID(1), 2);
    EXPECT_THROW(s.GetMatID(2), OutOfRangeException);  // the last knot of an open spline starts none
    s.SetMatID(0, 4);
    // A segment's material is kept on the knot it starts from.
    EXPECT_EQ(s.GetKnot(0).matID, 4);
}

// Handles are stored as positions, not as offsets from the knot, so a move by 5 in z must reach
// all three points; offsets would have stayed at 0.
TEST(BezierShapeTest, TransformMovesKnotsAndHandles) {
    BezierShape shape;
    BuildCircleShape(shape, 1.0f);
    shape.Transform(TransMatrix(Point3(0, 0, 5)));
    const SplineKnot& k = shape.GetSpline(0)->GetKnot(0);
    EXPECT_EQ(k.knot.z, 5.0f);
    EXPECT_EQ(k.inVec.z, 5.0f);
    EXPECT_EQ(k.outVec.z, 5.0f);
}

TEST(BezierShapeTest, AppendingCopiesSplinesAndTheirSelections) {
    BezierShape a, b;
    OpenPolyline(a);
    BuildRectangleShape(b, 2, 4);
    b.VertSel(0).Set(2);
    b.PolySel().Set(0);
    a += b;
    ASSERT_EQ(a.SplineCount(), 2);
    EXPECT_EQ(*a.GetSpline(1), *b.GetSpline(0));
    EXPECT_TRUE(a.VertSel(1)[2]);
    EXPECT_FALSE(a.PolySel()[0]);
    EXPECT_TRUE(a.PolySel()[1]);
    // Appending a shape to itself must stop at the two splines it began with. They are copied to 2
    // and 3, so the selected spline 1 shows up again as bit 3.
    a += a;
    EXPECT_EQ(a.SplineCount(), 4);
    EXPECT_TRUE(a.PolySel()[3]);
}

TEST(BezierShapeTest, UpdateSelsSizesToTheShapeAndKeepsOnlyWhenAsked) {
    BezierShape shape;
    OpenPolyline(shape);
    shape.VertSel(0).Set(1);
    // The shape is not told of this knot, so UpdateSels has to bring the sizes to 4 vertices and 3
    // segments.
    shape.GetSpline(0)->AddKnot(SplineKnot::Corner(Point3(3, 0, 0)));
    shape.UpdateSels(true);
    EXPECT_EQ(shape.VertSel(0).GetSize(), 4);
    EXPECT_EQ(shape.SegSel(0).GetSize(), 3);
    EXPECT_TRUE(shape.VertSel(0)[1]);
    shape.UpdateSels(false);
    EXPECT_FALSE(shape.VertSel(0)[1]);
    EXPECT_THROW(shape.VertSel(1), OutOfRangeException);
}

TEST(BezierShapeTest, DeleteSplineMovesTheLaterSelectionsDown) {
    BezierShape shape;
    for (int i = 0; i < 3; ++i) OpenPolyline(shape);
    shape.PolySel().Set(2);
    EXPECT_TRUE(shape.DeleteSpline(1));
    EXPECT_EQ(shape.SplineCount(), 2);
    // The bit set for spline 2 now stands at 1, where that spline moved.
    EXPECT_TRUE(shape.PolySel()[1]);
    EXPECT_FALSE(shape.DeleteSpline(2));
    EXPECT_EQ(shape.GetSpline(2), nullptr);
}

TEST(BezierShapeTest, NewShapeEmptiesButKeepsTheStepCount) {
    BezierShape shape;
    shape.steps = 2;
    OpenPolyline(shape);
    // Built first so that the null check below shows NewShape dropping it.
    shape.ReadyCachedPolyShape();
    shape.NewShape();
    EXPECT_EQ(shape.SplineCount(), 0);
    EXPECT_EQ(shape.CachedPolyShape(), nullptr);
    EXPECT_EQ(shape.PolySel().GetSize(), 0);
    EXPECT_EQ(shape.steps, 2);
}

TEST(BezierShapeTest, PolyShapeStepsEachSegmentAndCarriesItsMaterial) {
    BezierShape shape;
    OpenPolyline(shape);
    BuildCircleShape(shape, 1.0f);  // replaces the polyline
    OpenPolyline(shape);
    PolyShape lines;
    shape.MakePolyShape(lines, 3);
    ASSERT_EQ(lines.numLines(), 2);
    EXPECT_TRUE(lines.GetLine(0).IsClosed());
    EXPECT_EQ(lines.GetLine(0).numPts(), 16);  // 4 segments x (knot + 3 steps)
    const PolyLine& open = lines.GetLine(1);
    EXPECT_FALSE(open.IsClosed());
    EXPECT_EQ(open.numPts(), 9);  // 2 x (1 + 3) + the last knot
    EXPECT_EQ(open.GetPt(3).matID, 1);
    EXPECT_EQ(open.GetPt(4).matID, 2);
    // Three steps cut a segment into four equal parts, so point 2 lies at 2/4 of the way from x =
    // 0 to x = 1. Point 3 is the last step of segment 0, and point 4 is knot 1.
    EXPECT_TRUE(open.GetPt(2).p.Equals(Point3(0.5f, 0, 0)));

    shape.MakePolyShape(lines, 3, true);  // straight segments stay whole
    EXPECT_EQ(lines.GetLine(1).numPts(), 3);
    EXPECT_EQ(lines.GetLine(0).numPts(), 16);
    EXPECT_EQ(lines.TotalPoints(), 19);
}

TEST(BezierShapeTest, CachedPolyShapeGoesWhenTheGeometryChanges) {
    BezierShape shape;
    BuildRectangleShape(shape, 2, 2);
    EXPECT_EQ(shape.CachedPolyShape(), nullptr);
    shape.ReadyCachedPolyShape();
    ASSERT_NE(shape.CachedPolyShape(), nullptr);
    EXPECT_EQ(shape.CachedPolyShape()->GetLine(0).numPts(), 4 * (1 + shape.steps));
    // Even an identity transform drops the cache.
    shape.Transform(Matrix3());
    EXPECT_EQ(shape.CachedPolyShape(), nullptr);
    shape.ReadyCachedPolyShape();
    BezierShape other;
    // The splines are copied, the source's cache is not.
    other += shape;
    EXPECT_EQ(other.CachedPolyShape(), nullptr);
}

TEST(BezierShapeTest, PolyLineNormalFollowsTheWinding) {
    PolyShape lines;
    BezierShape shape;
    BuildRectangleShape(shape, 2, 4);
    shape.MakePolyShape(lines, 0);
    EXPECT_GT(lines.GetLine(0).OutlineNormal().z, 0.0f);
    shape.Transform(ScaleMatrix(Point3(1, -1, 1)));  // a mirror reverses it
    // The lines are a separate result, so they are made again to see the mirrored shape.
    shape.MakePolyShape(lines, 0);
    EXPECT_LT(lines.GetLine(0).OutlineNormal().z, 0.0f);
    EXPECT_THROW(lines.GetLine(1), OutOfRangeException);
}
