#include "host/geometry/BezierShape.h"
#include "host/geometry/MeshCapInfo.h"
#include "host/geometry/PolyShape.h"
#include "host/objects/GenSubObjType.h"
#include "host/objects/SplineShape.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

struct Deleter {
    void operator()(Object* o) const { o->DeleteThis(); }
};

// A spline shape with an open L of two straight pieces (lengths 3 and 1,
// materials 2 and 5) and a closed unit square.
std::unique_ptr<SplineShape, Deleter> MakeShape() {
    std::unique_ptr<SplineShape, Deleter> shape(new SplineShape());
    Spline3D* l = shape->shape.NewSpline();
    l->AddKnot(SplineKnot::Corner(Point3(0, 0, 0), 2));
    l->AddKnot(SplineKnot::Corner(Point3(3, 0, 0), 5));
    l->AddKnot(SplineKnot::Corner(Point3(3, 1, 0)));
    Spline3D* square = shape->shape.NewSpline();
    for (const Point3& p : {Point3(0, 0, 0), Point3(1, 0, 0), Point3(1, 1, 0), Point3(0, 1, 0)})
        square->AddKnot(SplineKnot::Corner(p));
    square->SetClosed();
    shape->shape.UpdateSels();
    return shape;
}

// Counts, closure, lengths and material IDs, per curve and for all curves.
TEST(SplineShapeCurvesTest, AnswersCountsAndLengths) {
    auto shape = MakeShape();
    EXPECT_EQ(shape->NumberOfCurves(), 2);
    EXPECT_EQ(shape->NumberOfVertices(0, 0), 3);
    EXPECT_EQ(shape->NumberOfVertices(0, -1), 7);
    EXPECT_EQ(shape->CurveClosed(0, 0), 0);
    EXPECT_EQ(shape->CurveClosed(0, 1), 1);
    EXPECT_EQ(shape->NumberOfPieces(0, 0), 2);
    EXPECT_EQ(shape->NumberOfPieces(0, 1), 4);
    EXPECT_NEAR(shape->LengthOfCurve(0, 0), 4.0f, 1e-4f);
    EXPECT_NEAR(shape->LengthOfCurve(0, 1), 4.0f, 1e-4f);
    EXPECT_EQ(shape->GetMatID(0, 0, 0), 2);
    EXPECT_EQ(shape->GetMatID(0, 0, 1), 5);
}

// A simple parameter gives every piece an equal share; a normalized one
// runs by length. Tangents are unit vectors along the piece.
TEST(SplineShapeCurvesTest, PointsAndTangentsByBothParameterTypes) {
    auto shape = MakeShape();
    EXPECT_TRUE(shape->InterpCurve3D(0, 0, 0.5f, PARAM_SIMPLE).Equals(Point3(3, 0, 0), 1e-4f));
    EXPECT_TRUE(shape->InterpCurve3D(0, 0, 0.5f, PARAM_NORMALIZED).Equals(Point3(2, 0, 0), 1e-3f));
    EXPECT_TRUE(shape->InterpCurve3D(0, 0, 1.0f).Equals(Point3(3, 1, 0), 1e-4f));
    EXPECT_TRUE(shape->TangentCurve3D(0, 0, 0.9f, PARAM_NORMALIZED).Equals(Point3(0, 1, 0), 1e-4f));
    EXPECT_TRUE(shape->InterpPiece3D(0, 0, 1, 0.5f).Equals(Point3(3, 0.5f, 0), 1e-4f));
    EXPECT_TRUE(shape->TangentPiece3D(0, 1, 2, 0.5f, PARAM_NORMALIZED).Equals(Point3(-1, 0, 0), 1e-4f));
    // The closed square's last piece runs back to its first knot.
    EXPECT_TRUE(shape->InterpPiece3D(0, 1, 3, 0.5f).Equals(Point3(0, 0.5f, 0), 1e-4f));
}

// A curve or piece that does not exist answers 0, the origin or no length.
TEST(SplineShapeCurvesTest, MissingCurvesAndPiecesAnswerNothing) {
    auto shape = MakeShape();
    shape->shape.NewSpline();  // curve 2 has no knots
    for (int curve : {-1, 2, 3}) {
        EXPECT_EQ(shape->CurveClosed(0, curve), 0) << curve;
        EXPECT_EQ(shape->InterpCurve3D(0, curve, 0.5f), Point3()) << curve;
        EXPECT_EQ(shape->TangentCurve3D(0, curve, 0.5f), Point3()) << curve;
        EXPECT_EQ(shape->LengthOfCurve(0, curve), 0.0f) << curve;
        EXPECT_EQ(shape->GetMatID(0, curve, 0), 0) << curve;
    }
    EXPECT_EQ(shape->NumberOfVertices(0, 3), 0);
    EXPECT_EQ(shape->InterpPiece3D(0, 0, 2, 0.5f), Point3());
    EXPECT_EQ(shape->TangentPiece3D(0, 0, -1, 0.5f), Point3());
    EXPECT_EQ(shape->GetMatID(0, 0, 7), 0);
}

// The Bezier form is appended; the caps and the hierarchy come from the
// shape's own lines.
TEST(SplineShapeCurvesTest, BezierCapsAndHierarchyFromItsCurves) {
    auto shape = MakeShape();
    EXPECT_EQ(shape->CanMakeBezier(), 1);
    BezierShape out;
    out.NewSpline()->AddKnot(SplineKnot::Corner(Point3(9, 9, 9)));
    shape->MakeBezier(0, out);
    ASSERT_EQ(out.SplineCount(), 3);
    EXPECT_EQ(*out.GetSpline(1), *shape->shape.GetSpline(0));

    MeshCapInfo caps;
    EXPECT_EQ(shape->MakeCap(0, caps, CAPTYPE_MORPH), 1);
    ASSERT_EQ(caps.lines.size(), 1u);
    EXPECT_EQ(caps.lines[0].line, 1);  // only the closed square caps
    ShapeHierarchy& h = shape->OrganizeCurves(0);
    EXPECT_EQ(h.hier.Count(), 2);
    EXPECT_EQ(&shape->OrganizeCurves(0), &h);
}

// The host's level record: named at once or later, with its icon.
TEST(SubObjTypeTest, RecordKeepsNameAndIcon) {
    GenSubObjType unnamed(L"SubObjectIcons", 20);
    EXPECT_EQ(unnamed.GetName(), nullptr);
    unnamed.SetName(L"Component");
    EXPECT_STREQ(unnamed.GetName(), L"Component");
    EXPECT_STREQ(unnamed.GetIconSet(), L"SubObjectIcons");
    EXPECT_EQ(unnamed.GetIconIndex(), 20);
    unnamed.SetName(nullptr);
    EXPECT_EQ(unnamed.GetName(), nullptr);
}

}  // namespace
