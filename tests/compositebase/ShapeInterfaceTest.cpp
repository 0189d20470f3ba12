// The composite as one shape: curves numbered across its shape components,
// queries passed to the component holding the curve, and the Bezier shape,
// poly-shape, caps and curve hierarchy made from the components.
#include "host/geometry/MeshCapInfo.h"
#include "host/geometry/PatchCapInfo.h"
#include "host/geometry/PolyShape.h"
#include "host/objects/Primitives.h"
#include "host/scene/KeyedMatrix3Control.h"
#include "support/GeometryFixtures.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class ShapeInterfaceTest : public GeometryTest {
protected:
    // A: a circle of radius 0.5 inside a 2 x 2 rectangle (2 curves); B,
    // hidden: three circles; a box (no curves); C: a 4 x 4 rectangle moved
    // to (10, 0, 0).
    void SetUp() override {
        GeometryTest::SetUp();
        BuildCircleShape(circle, 0.5f);
        BuildRectangleShape(rect, 2, 2);
        BuildRectangleShape(bigRect, 4, 4);
        composite = new GeometryTestComposite();
        SplineShape* a = CreateCircleShape(0.5f);
        a->shape += rect;
        composite->AddComponent(a);
        SplineShape* b = CreateCircleShape(3);
        for (int i = 0; i < 2; ++i) b->shape += circle;
        composite->SetHidden(composite->AddComponent(b));
        composite->AddComponent(CreateBoxObject(1, 1, 1));
        composite->AddComponent(CreateRectangleShape(4, 4), TransMatrix(Point3(10, 0, 0)));
    }
    void TearDown() override {
        composite->DeleteThis();
        GeometryTest::TearDown();
    }

    GeometryTestComposite* composite = nullptr;
    BezierShape circle, rect, bigRect;
};

// Hidden and non-shape components take no numbers; curve 2 is C's curve 0,
// answered in C's own space; curve 3 is not there.
TEST_F(ShapeInterfaceTest, CurvesAreNumberedAcrossTheShapeComponents) {
    EXPECT_EQ(composite->NumberOfCurves(), 3);
    EXPECT_EQ(composite->CurveClosed(0, 2), 1);
    EXPECT_EQ(composite->NumberOfPieces(0, 1), 4);
    EXPECT_NEAR(composite->LengthOfCurve(0, 1), 8.0f, 1e-3f);
    EXPECT_NEAR(composite->LengthOfCurve(0, 0), 3.1416f, 2e-3f);
    EXPECT_NEAR(composite->LengthOfCurve(0, 2), 16.0f, 1e-3f);
    // In C's own space: its first corner, not moved to x = 10.
    EXPECT_TRUE(composite->InterpPiece3D(0, 2, 0, 0.0f).Equals(Point3(-2, -2, 0), 1e-4f));
    EXPECT_TRUE(composite->InterpCurve3D(0, 2, 0.125f, PARAM_NORMALIZED).Equals(Point3(0, -2, 0), 1e-3f));
    EXPECT_NEAR(composite->TangentCurve3D(0, 2, 0.1f).Length(), 1.0f, 1e-4f);
    EXPECT_NEAR(composite->TangentPiece3D(0, 0, 1, 0.5f, PARAM_NORMALIZED).Length(), 1.0f, 1e-4f);
    EXPECT_EQ(composite->GetMatID(0, 2, 0), 0);

    // Not found: the table's answers.
    EXPECT_EQ(composite->CurveClosed(0, 3), 0);
    EXPECT_EQ(composite->NumberOfPieces(0, 3), 0);
    EXPECT_EQ(composite->InterpCurve3D(0, 3, 0.5f), Point3());
    EXPECT_EQ(composite->TangentCurve3D(0, 3, 0.5f), Point3());
    EXPECT_EQ(composite->InterpPiece3D(0, 3, 0, 0.5f), Point3());
    EXPECT_EQ(composite->TangentPiece3D(0, 3, 0, 0.5f), Point3());
    EXPECT_EQ(composite->LengthOfCurve(0, 3), 0.0f);
    EXPECT_EQ(composite->GetMatID(0, 3, 0), 0);
    EXPECT_EQ(composite->NumberOfVertices(0, 3), 0);
}

// A negative curve sums every shape component's vertices; curve 0 is the
// first component's curve 0 only; a negative curve of a per-curve query goes
// to the first shape component.
TEST_F(ShapeInterfaceTest, VertexCounts) {
    EXPECT_EQ(composite->NumberOfVertices(0, -1), 4 + 4 + 4);
    EXPECT_EQ(composite->NumberOfVertices(0, 0), 4);
    EXPECT_EQ(composite->CurveClosed(0, -1), 0);  // the first component has no curve -1
}

// MakeBezier appends each component's curves placed by its transform and
// keeps what the shape held; a hidden component between does not shift C.
TEST_F(ShapeInterfaceTest, MakeBezierAppendsPlacedCurves) {
    EXPECT_EQ(composite->CanMakeBezier(), 1);
    BezierShape out;
    out.NewSpline()->AddKnot(SplineKnot::Corner(Point3(7, 7, 7)));
    composite->MakeBezier(0, out);
    ASSERT_EQ(out.SplineCount(), 4);
    EXPECT_EQ(out.GetSpline(0)->GetKnotPoint(0), Point3(7, 7, 7));
    EXPECT_EQ(*out.GetSpline(2), *rect.GetSpline(0));
    Spline3D placed = *bigRect.GetSpline(0);
    placed.Transform(TransMatrix(Point3(10, 0, 0)));
    EXPECT_EQ(*out.GetSpline(3), placed);
    EXPECT_EQ(out.PolySel().GetSize(), 4);
    EXPECT_FALSE(out.PolySel()[0]);
}

// An animated component's curves are placed by its transform at the time asked.
TEST_F(ShapeInterfaceTest, MakeBezierReadsTransformsAtTheTimeAsked) {
    auto* keyed = new KeyedMatrix3Control();
    keyed->SetKey(0, Matrix3());
    keyed->SetKey(100, TransMatrix(Point3(0, 0, 8)));
    composite->ReplaceReference(2, keyed);
    BezierShape out;
    composite->MakeBezier(50, out);
    EXPECT_TRUE(out.GetSpline(0)->GetKnotPoint(0).Equals(Point3(0.5f, 0, 4), 1e-4f));
}

// The poly-shape, the caps and the hierarchy come from the combined shape,
// where each component is placed.
TEST_F(ShapeInterfaceTest, PolyShapeCapsAndHierarchy) {
    PolyShape lines;
    composite->MakePolyShape(0, lines, 0, 1);
    ASSERT_EQ(lines.numLines(), 3);
    EXPECT_NEAR(lines.GetLine(2).GetPt(0).p.x, 8.0f, 1e-4f);  // C's corner at x = 10 - 2

    MeshCapInfo mesh;
    EXPECT_EQ(composite->MakeCap(0, mesh, CAPTYPE_MORPH), 1);
    EXPECT_EQ(mesh.lines.size(), 3u);
    PatchCapInfo patches;
    EXPECT_EQ(composite->MakeCap(0, patches), 1);
    EXPECT_EQ(patches.lines.size(), 3u);

    // The circle lies inside A's rectangle.
    ShapeHierarchy& first = composite->OrganizeCurves(0);
    ASSERT_EQ(first.hier.Count(), 3);
    int circleParent = -2;
    for (int e = 0; e < first.hier.Count(); ++e)
        if (first.hier.GetData(e) == 0) circleParent = first.hier.GetData(first.hier.GetParent(e));
    EXPECT_EQ(circleParent, 1);
    EXPECT_TRUE(first.reverse[0]);  // a hole running like its outline

    // The second call answers the same object with the second result.
    composite->SetHidden(0);
    composite->Invalidate(PART_ALL);
    ShapeHierarchy given;
    ShapeHierarchy& second = composite->OrganizeCurves(0, &given);
    EXPECT_EQ(&second, &first);
    EXPECT_EQ(second.hier.Count(), 1);
    EXPECT_EQ(given.hier.Count(), 1);
}

// A composite that is not a shape has no curves and appends nothing, but
// still refreshes the shape it was given.
TEST_F(ShapeInterfaceTest, NotAShapeHasNoCurves) {
    GeometryTestComposite boxes;
    boxes.AddComponent(CreateBoxObject(1, 1, 1));
    EXPECT_EQ(boxes.IsShapeObject(), 0);
    EXPECT_EQ(boxes.NumberOfCurves(), 0);
    EXPECT_EQ(boxes.CanMakeBezier(), 0);
    EXPECT_EQ(boxes.NumberOfVertices(0, -1), 0);
    EXPECT_EQ(boxes.LengthOfCurve(0, 0), 0.0f);
    BezierShape out;
    out.NewSpline()->AddKnot(SplineKnot::Corner(Point3()));
    out.PolySel().Set(0);
    boxes.MakeBezier(0, out);
    EXPECT_EQ(out.SplineCount(), 1);
    EXPECT_FALSE(out.PolySel()[0]);
}

}  // namespace
