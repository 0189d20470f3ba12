// SimpleLeaf passes the wrapped object's sub-object transforms, gizmo
// matrices and curves on unchanged, has no levels of its own, and answers
// as a shape without curves when it wraps nothing.
#include "host/app/XFormModes.h"
#include "host/foundation/Quat.h"
#include "host/geometry/MeshCapInfo.h"
#include "host/geometry/PatchCapInfo.h"
#include "host/geometry/PolyShape.h"
#include "host/objects/Primitives.h"
#include "host/scene/INode.h"
#include "host/viewport/HitLog.h"
#include "host/viewport/SnapInfo.h"
#include "host/viewport/SubObjAxisCollector.h"
#include "host/viewport/ViewExp.h"
#include "leaf/SimpleLeaf.h"
#include "support/GeometryFixtures.h"

#include <gtest/gtest.h>

namespace {

// Checks a leaf by calling through it and then looking at the object it wraps, or the other way
// round, so that a private copy of the data inside the leaf would show up. The tests share no leaf
// or wrapped object: each makes its own, and the fixture adds nothing to its base. A shape, a
// composite and a box cover curves, transforms and snapping in turn. The curve, transform and snap
// calls are repeated on a leaf that wraps nothing, where the results must be zero, empty or not
// found.
class SimpleLeafEditingTest : public GeometryTest {};

// A leaf around a spline shape answers exactly as the shape does.
TEST_F(SimpleLeafEditingTest, CurvesOfTheWrappedShape) {
    SplineShape* shape = CreateRectangleShape(2, 4);
    SimpleLeaf leaf(shape, false);
    EXPECT_EQ(leaf.NumberOfCurves(), 1);
    // The rectangle is a single closed spline with one vertex per corner, hence 4 vertices and 4
    // pieces; its length is 2 * (2 + 4) = 12.
    EXPECT_EQ(leaf.NumberOfVertices(0, -1), 4);
    EXPECT_EQ(leaf.CurveClosed(0, 0), 1);
    EXPECT_EQ(leaf.NumberOfPieces(0, 0), 4);
    EXPECT_EQ(leaf.InterpCurve3D(0, 0, 0.3f, PARAM_NORMALIZED), shape->InterpCurve3D(0, 0, 0.3f, PARAM_NORMALIZED));
    EXPECT_EQ(leaf.TangentCurve3D(0, 0, 0.3f), shape->TangentCurve3D(0, 0, 0.3f));
    EXPECT_EQ(leaf.InterpPiece3D(0, 0, 1, 0.5f), shape->InterpPiece3D(0, 0, 1, 0.5f));
    EXPECT_EQ(leaf.TangentPiece3D(0, 0, 1, 0.5f), shape->TangentPiece3D(0, 0, 1, 0.5f));
    EXPECT_FLOAT_EQ(leaf.LengthOfCurve(0, 0), 12.0f);
    // The ID is set on the shape after the leaf was made, so reading 6 through the leaf shows that
    // it asks the shape at each call.
    shape->shape.GetSpline(0)->SetMatID(2, 6);
    EXPECT_EQ(leaf.GetMatID(0, 0, 2), 6);
    EXPECT_EQ(leaf.CanMakeBezier(), 1);
    BezierShape out;
    leaf.MakeBezier(0, out);
    EXPECT_EQ(out, shape->shape);
    PolyShape lines;
    leaf.MakePolyShape(0, lines);
    EXPECT_EQ(lines.numLines(), 1);
    MeshCapInfo caps;
    EXPECT_EQ(leaf.MakeCap(0, caps, CAPTYPE_MORPH), 1);
    PatchCapInfo patches;
    EXPECT_EQ(leaf.MakeCap(0, patches), 1);
    // Addresses are compared: the leaf must hand out the shape's own hierarchy, not an equal copy.
    EXPECT_EQ(&leaf.OrganizeCurves(0), &shape->OrganizeCurves(0));
}

// A leaf around a composite moves its selected components and reports their
// centres and matrices, but lists no level of its own.
TEST_F(SimpleLeafEditingTest, TransformsGoToTheWrappedObject) {
    auto* composite = new GeometryTestComposite();
    composite->AddComponent(CreateBoxObject(1, 1, 1), TransMatrix(Point3(1, 0, 0)));
    composite->AddComponent(CreateBoxObject(1, 1, 1));
    // Only component 0 is selected, so the move below may change it alone; component 1 is the
    // control.
    composite->SetSelected(0);
    SimpleLeaf leaf(composite, false);
    EXPECT_EQ(leaf.NumSubObjTypes(), 0);
    EXPECT_EQ(leaf.GetSubObjType(0), nullptr);
    EXPECT_EQ(leaf.GetSubObjectLevel(), 0);
    XFormModes modes;
    // The leaf must not hand this level on, or the composite would leave level 0.
    leaf.ActivateSubobjSel(1, modes);
    EXPECT_EQ(composite->GetSubObjectLevel(), 0);

    leaf.TransformStart(0);
    Matrix3 parent, axes;
    Point3 offset(0, 3, 0);
    leaf.Move(0, parent, axes, offset);
    // A default rotation and a scale of 1 change nothing, so only the move counts: (1, 0, 0) + (0,
    // 3, 0) = (1, 3, 0).
    Quat none;
    leaf.Rotate(0, parent, axes, none);
    Point3 same(1, 1, 1);
    leaf.Scale(0, parent, axes, same);
    Matrix3 tm;
    composite->GetOpTM(0, 0, tm, nullptr);
    EXPECT_TRUE(tm.GetTrans().Equals(Point3(1, 3, 0), 1e-5f));
    Matrix3 still;
    composite->GetOpTM(0, 1, still, nullptr);
    EXPECT_TRUE(still.IsIdentity());

    SubObjAxisCollector gizmo;
    leaf.GetSubObjectCenters(&gizmo, 0, nullptr, nullptr);
    leaf.GetSubObjectTMs(&gizmo, 0, nullptr, nullptr);
    // One entry for the one selected component; the assertion also guards the index below.
    ASSERT_EQ(gizmo.centers.size(), 1u);
    // The centre is the component's matrix position, at z = 0, not the middle of the box's height.
    EXPECT_TRUE(gizmo.centers[0].center.Equals(Point3(1, 3, 0), 1e-5f));
    EXPECT_EQ(gizmo.tms.size(), 1u);
    HitLog log;
    // The last argument, 1, is the component index expected back, although component 0 is the
    // selected one.
    log.LogHit(nullptr, nullptr, 0, 1);
    EXPECT_EQ(leaf.SubObjectIndex(log.First()), 1);
}

// Without a wrapped object every query has a sound answer.
TEST_F(SimpleLeafEditingTest, EmptyLeafAnswersAsAShapeWithoutCurves) {
    SimpleLeaf leaf;
    EXPECT_EQ(leaf.NumberOfCurves(), 0);
    EXPECT_EQ(leaf.NumberOfVertices(0, -1), 0);
    EXPECT_EQ(leaf.CurveClosed(0, 0), 0);
    EXPECT_EQ(leaf.NumberOfPieces(0, 0), 0);
    EXPECT_EQ(leaf.InterpCurve3D(0, 0, 0.5f), Point3());
    EXPECT_EQ(leaf.TangentPiece3D(0, 0, 0, 0.5f), Point3());
    EXPECT_EQ(leaf.LengthOfCurve(0, 0), 0.0f);
    EXPECT_EQ(leaf.GetMatID(0, 0, 0), 0);
    EXPECT_EQ(leaf.CanMakeBezier(), 0);
    BezierShape out;
    leaf.MakeBezier(0, out);
    EXPECT_EQ(out.SplineCount(), 0);
    PolyShape lines;
    // The line added beforehand must be gone afterwards: an empty leaf clears the caller's shape
    // instead of leaving it alone.
    lines.NewLine();
    leaf.MakePolyShape(0, lines);
    EXPECT_EQ(lines.numLines(), 0);
    MeshCapInfo caps;
    EXPECT_EQ(leaf.MakeCap(0, caps, CAPTYPE_MORPH), 0);
    PatchCapInfo patches;
    EXPECT_EQ(leaf.MakeCap(0, patches), 0);
    // The result is a reference, so even an empty leaf needs a real hierarchy to return.
    EXPECT_EQ(leaf.OrganizeCurves(0).hier.Count(), 0);

    Matrix3 parent, axes;
    Point3 offset(1, 0, 0);
    leaf.Move(0, parent, axes, offset);
    leaf.TransformStart(0);
    SubObjAxisCollector gizmo;
    leaf.GetSubObjectCenters(&gizmo, 0, nullptr, nullptr);
    EXPECT_TRUE(gizmo.centers.empty());
    // With nothing wrapped, a null hit record is accepted and gives index 0.
    EXPECT_EQ(leaf.SubObjectIndex(nullptr), 0);
}

}  // namespace

namespace {

// Snapping goes to the wrapped object; an empty leaf offers nothing.
TEST_F(SimpleLeafEditingTest, SnapGoesToTheWrappedObject) {
    ViewExp vpt(200, 200);
    vpt.getGW()->setView(TransMatrix(Point3(0, 0, -100)));
    vpt.getGW()->setOrthographic(10.0f);
    INode node;
    SimpleLeaf leaf(CreateBoxObject(2, 2, 1), false);
    SnapInfo snap(5);
    IPoint2 nearCorner{111, 89};  // world (1.1, 1.1), by the corner (1, 1)
    leaf.Snap(0, &node, &snap, &nearCorner, &vpt);
    ASSERT_TRUE(snap.found);
    // The box spans -1 to 1 in x, so 1.0 is the corner itself and not the cursor's 1.1.
    EXPECT_NEAR(snap.bestWP.x, 1.0f, 1e-4f);

    SimpleLeaf empty;
    // A fresh record is needed, as the first one already has its found flag set.
    SnapInfo none(5);
    empty.Snap(0, &node, &none, &nearCorner, &vpt);
    EXPECT_FALSE(none.found);
}

}  // namespace
