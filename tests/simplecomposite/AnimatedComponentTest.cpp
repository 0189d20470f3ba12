// A component whose transform is animated is placed at the time asked for
// on every path: the combined and render meshes, the local and world boxes,
// the older display, both hit tests and the composite's validity. Its
// caches are kept only over the time its transform holds, while a composite
// whose components do not move keeps them forever, as before.
#include "host/graphics/DisplayFlags.h"
#include "host/objects/ModContext.h"
#include "host/objects/Primitives.h"
#include "host/scene/INode.h"
#include "host/scene/KeyedMatrix3Control.h"
#include "host/viewport/HitRecord.h"
#include "host/viewport/View.h"
#include "support/DisplayFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

class AnimatedComponentTest : public DisplayTest {
protected:
    void SetUp() override {
        DisplayTest::SetUp();
        UseTopView(vpt);
        // The moving box goes from x = 0 at time 0 to x = 6 at time 100; a
        // fixed box stands apart at y = 5.
        auto* keyed = new KeyedMatrix3Control();
        keyed->SetKey(0, Matrix3());
        keyed->SetKey(100, TransMatrix(Point3(6, 0, 0)));
        c->AddComponent(CreateBoxObject(2, 2, 1));
        c->ReplaceReference(2, keyed);
        c->AddComponent(CreateBoxObject(2, 2, 1), TransMatrix(Point3(0, 5, 0)));
    }
    void TearDown() override {
        c->DeleteThis();
        DisplayTest::TearDown();
    }

    // The x range of what the older display draws at t.
    std::pair<float, float> DrawnXRange(TimeValue t) {
        GraphicsWindow* gw = vpt.getGW();
        gw->ClearDrawing();
        c->Display(t, &node, &vpt, 0);
        float lo = 1e30f, hi = -1e30f;
        for (const DrawnLine& l : gw->DrawnLines()) {
            lo = std::min({lo, l.worldA.x, l.worldB.x});
            hi = std::max({hi, l.worldA.x, l.worldB.x});
        }
        return {lo, hi};
    }

    ViewExp vpt{400, 200};
    INode node;
    ModContext mc;
    DisplayTestComposite* c = new DisplayTestComposite();
};

// Asked at two times in turn (and back), every path places the moving box
// where its keys put it then, and never answers from a cache of the other time.
TEST_F(AnimatedComponentTest, EveryPathPlacesTheComponentAtTheTimeAsked) {
    struct Case {
        TimeValue t;
        float x;  // where the moving box's centre is
    };
    const Case cases[] = {{0, 0.0f}, {100, 6.0f}, {0, 0.0f}, {50, 3.0f}};
    // The right side of the box at x = 6: hit only while the box is there.
    IPoint2 p = PixelOf(vpt, Point3(7, 0, 0));
    for (const Case& k : cases) {
        SCOPED_TRACE(k.t);
        const Box3 expected(Point3(std::min(k.x, 0.0f) - 1, -1, 0), Point3(std::max(k.x, 0.0f) + 1, 6, 1));

        Mesh mesh;
        c->CombineComponentMeshes(k.t, mesh);
        EXPECT_EQ(mesh.getBoundingBox(), expected);
        View view;
        Mesh rendered;
        c->CombineRenderMeshes(k.t, &node, view, rendered);
        EXPECT_EQ(rendered.getBoundingBox(), expected);

        Box3 local, world;
        c->GetLocalBoundBox(k.t, &node, &vpt, local);
        EXPECT_EQ(local, expected);
        c->GetWorldBoundBox(k.t, &node, &vpt, world);
        EXPECT_EQ(world, expected);

        const auto drawn = DrawnXRange(k.t);
        EXPECT_FLOAT_EQ(drawn.first, expected.pmin.x);
        EXPECT_FLOAT_EQ(drawn.second, expected.pmax.x);

        const int atSix = k.x == 6.0f ? 1 : 0;
        EXPECT_EQ(c->HitTest(k.t, &node, POINT_RGN, 0, 0, &p, &vpt), atSix);
        vpt.ClearSubObjHitList();
        EXPECT_EQ(c->HitTest(k.t, &node, POINT_RGN, 0, 0, &p, &vpt, &mc), atSix);
        ASSERT_EQ(vpt.GetSubObjHitList().Count(), atSix);
        if (atSix) {
            EXPECT_EQ(c->SubObjectIndex(vpt.GetClosestHit()), 0);
        }
    }
}

// The composite's validity and its caches' intervals end where the moving
// transform stops holding; without a moving component they stay forever.
TEST_F(AnimatedComponentTest, ValidityIncludesTheComponentsTransforms) {
    Mesh mesh;
    Box3 box;
    c->CombineComponentMeshes(50, mesh);
    c->GetLocalBoundBox(50, &node, &vpt, box);
    EXPECT_EQ(c->ObjectValidity(50), Interval(50, 50));
    EXPECT_EQ(c->MeshValid(), Interval(50, 50));
    EXPECT_EQ(c->ObjectValidity(150), Interval(100, TIME_PosInfinity));  // after the last key it holds

    c->SetHidden(0);  // hidden, the moving box no longer narrows what is built of the visible ones
    c->Invalidate(PART_ALL);
    c->CombineComponentMeshes(50, mesh);
    EXPECT_EQ(c->MeshValid(), FOREVER);

    auto* still = new DisplayTestComposite();
    still->AddComponent(CreateBoxObject(2, 2, 1), TransMatrix(Point3(3, 0, 0)));
    still->CombineComponentMeshes(50, mesh);
    EXPECT_EQ(still->ObjectValidity(50), FOREVER);
    EXPECT_EQ(still->MeshValid(), FOREVER);
    still->DeleteThis();
}

}  // namespace
