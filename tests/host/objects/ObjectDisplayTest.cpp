// The host's mesh and shape objects in the viewport: their wireframes, hit
// tests, boxes and render items.
#include "host/foundation/Matrix44.h"
#include "host/graphics/DisplayFlags.h"
#include "host/graphics/IObjectDisplay.h"
#include "host/graphics/RenderItemHandleArray.h"
#include "host/graphics/UIColors.h"
#include "host/graphics/UpdateDisplayContext.h"
#include "host/graphics/UpdateNodeContext.h"
#include "host/objects/Primitives.h"
#include "host/refs/Hold.h"
#include "host/scene/Control.h"
#include "host/scene/INode.h"
#include "host/viewport/ViewExp.h"
#include "support/DisplayFixtures.h"

#include <gtest/gtest.h>

using namespace TavloSDK::Graphics;

namespace {

// A box of width 4 (x from -2 to 2), length 2 (y from -1 to 1) and height 1
// seen from above: pixels x 80 to 120, y 90 to 110.
class ObjectDisplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        UseTopView(vpt);
        box = CreateBoxObject(2, 4, 1);
        node.SetWireColor(0x000000FF);  // red
    }
    void TearDown() override {
        box->DeleteThis();
        theHold.Reset();
    }

    int Hit(Object* obj, int type, int crossing, std::vector<IPoint2> p) {
        return obj->HitTest(0, &node, type, crossing, 0, p.data(), &vpt);
    }
    const std::vector<DrawnLine>& Lines() { return vpt.getGW()->DrawnLines(); }

    ViewExp vpt{200, 200};
    INode node;
    TriObject* box = nullptr;
};

TEST_F(ObjectDisplayTest, AMeshDrawsTheEdgesOfEveryFaceInTheNodesColour) {
    node.SetTMController(new FixedMatrix3Control(TransMatrix(Point3(5, 0, 0))));
    EXPECT_EQ(box->Display(0, &node, &vpt, 0), 0);
    ASSERT_EQ(Lines().size(), 24u);  // 12 faces of 2 visible edges: the side diagonals are hidden
    EXPECT_EQ(vpt.getGW()->PrimitiveCount(), 12);
    for (const DrawnLine& line : Lines()) {
        EXPECT_EQ(line.color, Point3(1, 0, 0));
        EXPECT_GE(line.worldA.x, 3.0f);  // placed by the node
        EXPECT_LE(line.worldA.x, 7.0f);
    }

    // A selected node is drawn in the selection colour.
    vpt.getGW()->ClearDrawing();
    node.SetSelected(true);
    box->Display(0, &node, &vpt, 0);
    EXPECT_EQ(Lines().front().color, GetUIColor(COLOR_SELECTION));

    // A colour already chosen is kept.
    vpt.getGW()->ClearDrawing();
    vpt.getGW()->setColor(LINE_COLOR, Point3(0, 0, 1));
    box->Display(0, &node, &vpt, DISP_COLOR_CHOSEN);
    EXPECT_EQ(Lines().front().color, Point3(0, 0, 1));
}

// The objects read their node through its own answers: a stand-in places
// the object by its extra transform and shows the real node's colours.
TEST_F(ObjectDisplayTest, AStandInNodeDrawsWithItsOwnAnswers) {
    node.SetSelected(true);
    INodeTransformed* standIn = CreateINodeTransformed(&node, TransMatrix(Point3(0, 20, 0)));
    box->Display(0, standIn, &vpt, 0);
    ASSERT_FALSE(Lines().empty());
    for (const DrawnLine& line : Lines()) {
        EXPECT_EQ(line.color, GetUIColor(COLOR_SELECTION));
        EXPECT_GE(line.worldA.y, 19.0f);
        EXPECT_LE(line.worldA.y, 21.0f);
    }
    Box3 world;
    box->GetWorldBoundBox(0, standIn, &vpt, world);
    EXPECT_EQ(world.pmin, Point3(-2, 19, 0));
    EXPECT_EQ(world.pmax, Point3(2, 21, 1));
    DeleteINodeTransformed(standIn);
}

TEST_F(ObjectDisplayTest, InBoxModeObjectsDrawTheirBoxes) {
    vpt.getGW()->setRndLimits(GW_BOX_MODE);
    box->Display(0, &node, &vpt, 0);
    ASSERT_EQ(Lines().size(), 12u);
    const Box3 bounds(Point3(-2, -1, 0), Point3(2, 1, 1));
    for (const DrawnLine& line : Lines()) {
        EXPECT_TRUE(bounds.Contains(line.worldA) && bounds.Contains(line.worldB));
        // Every edge runs along one axis, between two corners.
        const Point3 d = line.worldB - line.worldA;
        EXPECT_EQ((d.x != 0) + (d.y != 0) + (d.z != 0), 1);
    }

    // And they are hit as their boxes: the middle of the top face is no edge.
    EXPECT_EQ(Hit(box, POINT_RGN, 0, {{100, 100}}), 0);
    EXPECT_EQ(Hit(box, POINT_RGN, 0, {{80, 100}}), 1);
}

TEST_F(ObjectDisplayTest, AMeshIsHitByItsEdges) {
    GraphicsWindow* gw = vpt.getGW();
    gw->setRndLimits(GW_WIREFRAME);
    const Matrix3 before = TransMatrix(Point3(1, 2, 3));
    gw->setTransform(before);

    EXPECT_EQ(Hit(box, POINT_RGN, 0, {{119, 95}}), 1);            // near the right side
    EXPECT_EQ(Hit(box, POINT_RGN, 0, {{140, 100}}), 0);           // well away
    EXPECT_EQ(Hit(box, RECT_RGN, 0, {{70, 80}, {130, 120}}), 1);  // wholly inside the window
    EXPECT_EQ(Hit(box, RECT_RGN, 0, {{70, 80}, {100, 120}}), 0);  // half inside
    EXPECT_EQ(Hit(box, RECT_RGN, 1, {{70, 80}, {100, 120}}), 1);  // half inside, crossing
    EXPECT_EQ(Hit(box, CIRCLE_RGN, 1, {{150, 150}, {150, 160}}), 0);

    // The window is put back as it was.
    EXPECT_EQ(gw->getRndLimits(), GW_WIREFRAME);
    EXPECT_EQ(gw->getTransform(), before);
    EXPECT_TRUE(Lines().empty());

    EXPECT_EQ(box->HitTest(0, nullptr, POINT_RGN, 0, 0, nullptr, &vpt), 0);
}

TEST_F(ObjectDisplayTest, AnEmptyMeshIsNeverInsideAWindow) {
    TriObject* empty = CreateNewTriObject();
    EXPECT_EQ(Hit(empty, RECT_RGN, 0, {{0, 0}, {200, 200}}), 0);
    EXPECT_EQ(Hit(empty, RECT_RGN, 1, {{0, 0}, {200, 200}}), 0);
    empty->DeleteThis();
}

TEST_F(ObjectDisplayTest, AShapeDrawsAndIsHitByItsLines) {
    SplineShape* circle = CreateCircleShape(2.0f);
    circle->Display(0, &node, &vpt, 0);
    ASSERT_FALSE(Lines().empty());
    EXPECT_EQ(vpt.getGW()->PrimitiveCount(), 1);  // one closed line
    for (const DrawnLine& line : Lines()) EXPECT_NEAR(line.worldA.Length(), 2.0f, 0.15f);

    EXPECT_EQ(Hit(circle, POINT_RGN, 0, {{120, 100}}), 1);  // on the rim
    EXPECT_EQ(Hit(circle, POINT_RGN, 0, {{100, 100}}), 0);  // the centre
    EXPECT_EQ(Hit(circle, RECT_RGN, 0, {{70, 70}, {130, 130}}), 1);

    Box3 b;
    circle->GetLocalBoundBox(0, &node, &vpt, b);
    EXPECT_TRUE(b.pmin.Equals(Point3(-2, -2, 0), 1e-3f));
    EXPECT_TRUE(b.pmax.Equals(Point3(2, 2, 0), 1e-3f));
    Matrix3 up = TransMatrix(Point3(0, 0, 4));
    circle->GetDeformBBox(0, b, &up);
    EXPECT_NEAR(b.pmin.z, 4.0f, 1e-5f);
    circle->DeleteThis();
}

TEST_F(ObjectDisplayTest, BoxesOfAMesh) {
    Box3 local;
    box->GetLocalBoundBox(0, &node, &vpt, local);
    EXPECT_EQ(local, Box3(Point3(-2, -1, 0), Point3(2, 1, 1)));

    // The deformation box transforms the points, which is tighter than
    // transforming the local box.
    Matrix3 turn = RotateZMatrix(0.5f);
    Box3 deform;
    box->GetDeformBBox(0, deform, &turn);
    EXPECT_EQ(deform, box->mesh.getBoundingBox(&turn));
    Box3 noTm;
    box->GetDeformBBox(0, noTm);
    EXPECT_EQ(noTm, local);

    node.SetTMController(new FixedMatrix3Control(TransMatrix(Point3(10, 0, 0))));
    Box3 world;
    box->GetWorldBoundBox(0, &node, &vpt, world);
    EXPECT_EQ(world, Box3(Point3(8, -1, 0), Point3(12, 1, 1)));

    // An object of no geometry of its own has no box.
    GeomObject plain;
    Box3 none;
    plain.GetLocalBoundBox(0, &node, &vpt, none);
    EXPECT_TRUE(none.IsEmpty());
    plain.GetDeformBBox(0, none, &turn);
    EXPECT_TRUE(none.IsEmpty());
    EXPECT_EQ(plain.Display(0, &node, &vpt, 0), 0);
    EXPECT_EQ(plain.HitTest(0, &node, POINT_RGN, 0, 0, nullptr, &vpt), 0);
}

TEST_F(ObjectDisplayTest, AMeshHandsOutARenderItemOfItsWireframe) {
    ASSERT_NE(box->GetInterface(IOBJECT_DISPLAY_INTERFACE_ID), nullptr);
    EXPECT_EQ(box->GetInterface(Interface_ID(1, 2)), nullptr);
    SplineShape* circle = CreateCircleShape(1.0f);
    EXPECT_EQ(circle->GetInterface(IOBJECT_DISPLAY_INTERFACE_ID), nullptr);
    circle->DeleteThis();

    auto* display = static_cast<IObjectDisplay*>(box->GetInterface(IOBJECT_DISPLAY_INTERFACE_ID));
    const UpdateDisplayContext context(0);
    UpdateNodeContext nodeContext(&node);
    ASSERT_TRUE(display->PrepareDisplay(context));
    RenderItemHandleArray items;
    ASSERT_TRUE(display->UpdatePerNodeItems(context, nodeContext, items));
    ASSERT_EQ(items.GetNumberOfRenderItems(), 1u);

    Matrix44 world;
    TavloWorldMatrixToMatrix44(world, TransMatrix(Point3(0, 0, 5)));
    items.Draw(*vpt.getGW(), world);
    ASSERT_EQ(Lines().size(), 24u);  // the visible edges only
    for (const DrawnLine& line : Lines()) {
        EXPECT_GE(line.worldA.z, 5.0f);
        EXPECT_LE(line.worldA.z, 6.0f);
    }

    // The item shows the mesh as it was at the last PrepareDisplay.
    box->mesh.setVert(0, Point3(0, 0, 50));
    vpt.getGW()->ClearDrawing();
    items.Draw(*vpt.getGW(), world);
    float top = 0.0f;
    for (const DrawnLine& line : Lines()) top = std::max(top, line.worldA.z);
    EXPECT_LE(top, 6.0f);
    display->PrepareDisplay(context);
    RenderItemHandleArray fresh;
    display->UpdatePerNodeItems(context, nodeContext, fresh);
    vpt.getGW()->ClearDrawing();
    fresh.Draw(*vpt.getGW(), world);
    for (const DrawnLine& line : Lines()) top = std::max(top, std::max(line.worldA.z, line.worldB.z));
    EXPECT_FLOAT_EQ(top, 55.0f);
}

}  // namespace
