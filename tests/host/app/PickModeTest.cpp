#include "host/app/IObjParam.h"
#include "host/app/PickModeCallback.h"
#include "host/app/PickNodeCallback.h"
#include "host/app/ScriptedUser.h"
#include "host/objects/Primitives.h"
#include "host/scene/INode.h"
#include "host/viewport/HitRecord.h"
#include "host/viewport/ViewExp.h"
#include "host/windows/WinApi.h"
#include "support/DisplayFixtures.h"
#include "support/SceneFixtures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Unit boxes seen from above: Near at the origin, Far five units to the
// right, and Over, whose top edge runs two pixels above Near's, so that a
// click on Near's top edge hits both.
class PickModeTest : public scenetest::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        ip->SetStdCommandMode(CID_OBJMOVE);
        UseTopView(*ip->GetActiveViewExp());
        over = MakeNode(CreateBoxObject(1, 1, 1), L"Over", TransMatrix(Point3(0, 0.2f, 0)));
        nearNode = MakeNode(CreateBoxObject(1, 1, 1), L"Near");
        farNode = MakeNode(CreateBoxObject(1, 1, 1), L"Far", TransMatrix(Point3(5, 0, 0)));
    }
    void TearDown() override {
        ip->SetStdCommandMode(CID_OBJMOVE);
        ip->GetActiveViewExp()->ClearSubObjHitList();
        SceneTest::TearDown();
    }
    IPoint2 Pixel(const Point3& p) { return PixelOf(*ip->GetActiveViewExp(), p); }
    std::vector<INode*> Hits() {
        std::vector<INode*> nodes;
        for (HitRecord* r = ip->GetActiveViewExp()->GetSubObjHitList().First(); r; r = r->Next())
            nodes.push_back(r->nodeRef);
        return nodes;
    }

    IObjParam* ip = GetEditingInterface();
    ScriptedUser user{ip};
    INode* over = nullptr;
    INode* nearNode = nullptr;
    INode* farNode = nullptr;
};

struct Refuse : PickNodeCallback {
    explicit Refuse(INode* n) : refused(n) {}
    BOOL Filter(INode* node) override { return node != refused; }
    INode* refused;
};

// The node pick answers the closest node under the point that the filter
// takes, and records every such node in the viewport, closest first.
TEST_F(PickModeTest, NodePickClosestFirstThroughTheFilter) {
    HWND view = ip->GetActiveViewportWindow();
    IPoint2 edge = Pixel(Point3(0, 0.5f, 0));  // Near's top edge; Over's runs 2 pixels above
    EXPECT_EQ(ip->PickNode(view, edge), nearNode);
    EXPECT_EQ(Hits(), (std::vector<INode*>{nearNode, over}));
    EXPECT_EQ(ip->GetActiveViewExp()->GetClosestHit()->nodeRef, nearNode);
    Refuse noNear(nearNode);
    EXPECT_EQ(ip->PickNode(view, edge, &noNear), over);
    EXPECT_EQ(Hits(), (std::vector<INode*>{over}));
    IPoint2 empty = Pixel(Point3(-10, -10, 0));
    EXPECT_EQ(ip->PickNode(view, empty), nullptr);
    EXPECT_TRUE(Hits().empty());
    // Only a viewport's window has nodes to pick.
    EXPECT_EQ(ip->PickNode(nullptr, edge), nullptr);
    EXPECT_EQ(ip->GetViewExp(nullptr), nullptr);
}

// A callback that picks what it hits and logs what the host tells it.
struct LoggedPick : PickModeCallback {
    BOOL HitTest(IObjParam* ip, HWND hWnd, ViewExp*, IPoint2 m, int) override {
        return ip->PickNode(hWnd, m) != nullptr;
    }
    BOOL Pick(IObjParam*, ViewExp* vpt) override {
        picked.push_back(vpt->GetClosestHit()->nodeRef);
        return static_cast<int>(picked.size()) >= picksToEnd;
    }
    BOOL RightClick(IObjParam*, ViewExp*) override { return rightClickEnds; }
    void EnterMode(IObjParam* ip) override { log.push_back(ip ? L"enter" : L"enter without interface"); }
    void ExitMode(IObjParam* ip) override { log.push_back(ip ? L"exit" : L"exit without interface"); }

    std::vector<INode*> picked;
    std::vector<std::wstring> log;
    int picksToEnd = 1;
    BOOL rightClickEnds = 1;
};

// A viewport click on a node picks it; a pick answered true ends the mode,
// a miss changes nothing, and a click with no pick mode running reaches no
// callback.
TEST_F(PickModeTest, ClicksPickUntilTheCallbackEndsTheMode) {
    LoggedPick pick;
    pick.picksToEnd = 2;
    EXPECT_FALSE(user.ClickViewport(Pixel(Point3(5, 0.5f, 0))));  // no pick mode yet
    ip->SetPickMode(&pick);
    EXPECT_FALSE(user.ClickViewport(Pixel(Point3(-10, -10, 0))));
    EXPECT_TRUE(user.ClickViewport(Pixel(Point3(5, 0.5f, 0))));
    EXPECT_EQ(ip->GetCommandMode()->ID(), CID_STDPICK);
    EXPECT_TRUE(user.ClickViewport(Pixel(Point3(0, 0.5f, 0))));
    EXPECT_EQ(pick.picked, (std::vector<INode*>{farNode, nearNode}));
    EXPECT_EQ(ip->GetCommandMode()->ID(), CID_OBJMOVE);
    EXPECT_EQ(pick.log, (std::vector<std::wstring>{L"enter", L"exit"}));
    EXPECT_FALSE(user.ClickViewport(Pixel(Point3(5, 0.5f, 0))));
    EXPECT_EQ(pick.picked.size(), 2u);
}

// A right click ends the mode only when the callback says so.
TEST_F(PickModeTest, RightClickEndsTheModeWhenTheCallbackSaysSo) {
    LoggedPick pick;
    pick.rightClickEnds = 0;
    ip->SetPickMode(&pick);
    EXPECT_FALSE(user.RightClickViewport(Pixel(Point3(0, 0, 0))));
    EXPECT_EQ(ip->GetCommandMode()->ID(), CID_STDPICK);
    pick.rightClickEnds = 1;
    EXPECT_TRUE(user.RightClickViewport(Pixel(Point3(0, 0, 0))));
    EXPECT_EQ(ip->GetCommandMode()->ID(), CID_OBJMOVE);
    EXPECT_TRUE(pick.picked.empty());
    EXPECT_EQ(pick.log, (std::vector<std::wstring>{L"enter", L"exit"}));
}

// Moving the mouse shows the callback's cursor for what lies under it, and
// the arrow where the callback leaves the cursor to the host.
TEST_F(PickModeTest, TheCursorFollowsWhatIsUnderTheMouse) {
    struct Cursors : LoggedPick {
        HCURSOR GetHitCursor(IObjParam*) override { return hit; }
        HCURSOR hit = LoadCursor(nullptr, MAKEINTRESOURCE(0x200));
    } pick;
    ip->SetPickMode(&pick);
    user.MoveMouse(Pixel(Point3(5, 0.5f, 0)));
    EXPECT_EQ(GetCursor(), pick.hit);
    user.MoveMouse(Pixel(Point3(-10, -10, 0)));
    EXPECT_EQ(GetCursor(), LoadArrowCursor());
    EXPECT_TRUE(pick.picked.empty());
    ip->ClearPickMode();
}

}  // namespace
