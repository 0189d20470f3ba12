// The polygon-mesh, patch and linear-shape objects in the viewport: drawn
// and hit through their triangles or their lines, with their boxes, and the
// meshed ones with a render item of their wireframe.
#include "host/foundation/Matrix44.h"
#include "host/graphics/DisplayFlags.h"
#include "host/graphics/IObjectDisplay.h"
#include "host/graphics/RenderItemHandleArray.h"
#include "host/graphics/UpdateDisplayContext.h"
#include "host/graphics/UpdateNodeContext.h"
#include "host/objects/LinearShape.h"
#include "host/objects/PatchObject.h"
#include "host/objects/PolyObject.h"
#include "host/refs/Hold.h"
#include "host/scene/INode.h"
#include "host/viewport/ViewExp.h"
#include "support/DisplayFixtures.h"
#include "support/MtlIdFixtures.h"

#include <gtest/gtest.h>

using namespace TavloSDK::Graphics;

namespace {

class MaterialObjectsDisplayTest : public ::testing::Test {
protected:
    void SetUp() override { UseTopView(vpt); }
    void TearDown() override { theHold.Reset(); }

    int HitAt(Object* obj, const Point3& p) {
        IPoint2 pixel = PixelOf(vpt, p);
        return obj->HitTest(0, &node, POINT_RGN, 0, 0, &pixel, &vpt);
    }
    const std::vector<DrawnLine>& Lines() { return vpt.getGW()->DrawnLines(); }

    ViewExp vpt{200, 200};
    INode node;
};

// Drawn as one closed line a triangle (polygon mesh, patch) or a line
// (linear shape), hit on an edge and not away from it, boxed by the points.
TEST_F(MaterialObjectsDisplayTest, DrawnAndHitLikeMeshesAndShapes) {
    struct Case {
        const char* what;
        Object* object;
        int primitives;
        Point3 onEdge, away, max;  // away: off every edge by more than the pick box
    } cases[] = {
        {"poly", PolyWithIDs(1, 2), 3, Point3(0.5f, 0, 0), Point3(1.7f, 1.7f, 0), Point3(2, 1, 0)},
        {"patch", PatchWithIDs(1, 2), 16, Point3(0.5f, 0, 0), Point3(7, 1, 0), Point3(6, 3, 0)},
        {"linear", SquareWithIDs(1, 2, 3, 4), 1, Point3(0.5f, 0, 0), Point3(0.5f, 0.5f, 0), Point3(1, 1, 0)},
    };
    for (Case& c : cases) {
        vpt.getGW()->ClearDrawing();
        EXPECT_EQ(c.object->Display(0, &node, &vpt, 0), 0) << c.what;
        EXPECT_EQ(vpt.getGW()->PrimitiveCount(), c.primitives) << c.what;
        EXPECT_FALSE(Lines().empty()) << c.what;
        EXPECT_EQ(HitAt(c.object, c.onEdge), 1) << c.what;
        EXPECT_EQ(HitAt(c.object, c.away), 0) << c.what;
        Box3 box;
        c.object->GetLocalBoundBox(0, &node, &vpt, box);
        EXPECT_TRUE(box.pmax.Equals(c.max, 1e-4f)) << c.what;
        EXPECT_TRUE(box.pmin.Equals(Point3(0, 0, 0), 1e-4f)) << c.what;
        c.object->DeleteThis();
    }
}

// The newer graphics get the wireframe of the triangles as one render item.
TEST_F(MaterialObjectsDisplayTest, MeshedObjectsHandOutTheirWireframe) {
    PolyObject* poly = PolyWithIDs(1, 2);
    auto* display = static_cast<IObjectDisplay*>(poly->GetInterface(IOBJECT_DISPLAY_INTERFACE_ID));
    ASSERT_NE(display, nullptr);
    const UpdateDisplayContext context(0);
    UpdateNodeContext nodeContext(&node);
    ASSERT_TRUE(display->PrepareDisplay(context));
    RenderItemHandleArray items;
    ASSERT_TRUE(display->UpdatePerNodeItems(context, nodeContext, items));
    ASSERT_EQ(items.GetNumberOfRenderItems(), 1u);
    Matrix44 world;
    TavloWorldMatrixToMatrix44(world, Matrix3());
    items.Draw(*vpt.getGW(), world);
    EXPECT_EQ(Lines().size(), 9u);  // three edges of three triangles
    poly->DeleteThis();
}

}  // namespace
