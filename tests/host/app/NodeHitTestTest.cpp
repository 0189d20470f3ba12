// The node pick asks only the nodes whose world boxes come near the click,
// through the index the scene keeps, and that index follows the scene: a
// node that moved, went, came back with an undo or was added is picked
// where it is now.
#include "host/app/NodeHitTest.h"
#include "host/objects/Primitives.h"
#include "host/objects/TriObject.h"
#include "host/refs/Hold.h"
#include "host/scene/Control.h"
#include "host/scene/INode.h"
#include "host/scene/Scene.h"
#include "host/scene/SetXFormPacket.h"
#include "host/viewport/HitRecord.h"
#include "host/viewport/ViewExp.h"
#include "support/DisplayFixtures.h"
#include "support/SceneFixtures.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A unit box that counts the hit tests asked of it.
class CountedBox : public TriObject {
public:
    explicit CountedBox(int* tests) : tests_(tests) {
        TriObject* box = CreateBoxObject(1, 1, 1);
        mesh = box->GetMesh();
        box->DeleteThis();
    }
    using TriObject::HitTest;
    int HitTest(TimeValue t, INode* inode, int type, int crossing, int flags, IPoint2* p, ViewExp* vpt) override {
        ++*tests_;
        return TriObject::HitTest(t, inode, type, crossing, flags, p, vpt);
    }

private:
    int* tests_;
};

class NodeHitTestTest : public scenetest::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        UseTopView(vpt);
        // A grid of 7 x 5 boxes, 3 units apart, around the origin.
        for (int y = -2; y <= 2; ++y)
            for (int x = -3; x <= 3; ++x)
                grid.push_back(MakeNode(new CountedBox(&tests), L"Box", TransMatrix(Place(x, y))));
    }
    static Point3 Place(int x, int y) { return Point3(3.0f * static_cast<float>(x), 3.0f * static_cast<float>(y), 0); }
    // The node a click on the right edge of a box standing at at picks
    // (the boxes show as wireframes), or null.
    INode* PickAt(const Point3& at) {
        tests = 0;
        if (NodeHitTest::HitNodes(vpt, TheScene(), 0, PixelOf(vpt, at + Point3(0.5f, 0, 0))) == 0) return nullptr;
        return vpt.GetClosestHit()->nodeRef;
    }
    static void MoveTo(INode* node, const Point3& at) {
        SetXFormPacket set(idTM, TransMatrix(at));
        node->GetTMController()->SetValue(0, &set);
    }

    ViewExp vpt{800, 600};
    int tests = 0;
    std::vector<INode*> grid;
};

TEST_F(NodeHitTestTest, OnlyTheNodesNearTheClickAreAsked) {
    INode* middle = grid[17];  // at the origin
    EXPECT_EQ(PickAt(Point3(0, 0, 0)), middle);
    EXPECT_LE(tests, 2);
    EXPECT_EQ(PickAt(Point3(1.5f, 1.5f, 0)), nullptr);  // between boxes
    EXPECT_LE(tests, 4);
}

TEST_F(NodeHitTestTest, ThePickFollowsTheScene) {
    INode* middle = grid[17];
    ASSERT_EQ(PickAt(Point3(0, 0, 0)), middle);

    MoveTo(middle, Point3(1.5f, 1.5f, 0));
    EXPECT_EQ(PickAt(Point3(0, 0, 0)), nullptr);
    EXPECT_EQ(PickAt(Point3(1.5f, 1.5f, 0)), middle);

    theHold.Begin();
    TheScene().DeleteNode(grid[0]);
    theHold.Accept(L"Delete");
    EXPECT_EQ(PickAt(Place(-3, -2)), nullptr);
    theHold.Undo();
    EXPECT_EQ(PickAt(Place(-3, -2)), grid[0]);

    INode* added = MakeNode(new CountedBox(&tests), L"Added", TransMatrix(Point3(-1.5f, 1.5f, 0)));
    EXPECT_EQ(PickAt(Point3(-1.5f, 1.5f, 0)), added);
}

}  // namespace
