#include "host/app/CoreInterface.h"
#include "host/app/IObjParam.h"
#include "host/foundation/NameTab.h"
#include "host/scene/INameMaker.h"
#include "host/scene/INode.h"
#include "host/scene/Scene.h"
#include "support/SceneFixtures.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using scenetest::Solid;

class EditingInterfaceTest : public scenetest::SceneTest {};

WStr Unique(INameMaker& maker, const wchar_t* name) {
    WStr s(name);
    maker.MakeUniqueName(s);
    return s;
}

// A name the maker does not know stays; a known one gets the lowest free
// number after its stem, and every answer becomes known.
TEST_F(EditingInterfaceTest, NameMakerNumbersKnownNames) {
    std::unique_ptr<INameMaker> maker(GetCOREInterface()->NewNameMaker(0));
    EXPECT_EQ(Unique(*maker, L"Box"), L"Box");
    EXPECT_EQ(Unique(*maker, L"Box"), L"Box001");
    EXPECT_EQ(Unique(*maker, L"Box"), L"Box002");
    EXPECT_EQ(Unique(*maker, L"Box002"), L"Box003");  // trailing digits are the maker's to choose
    WStr taken(L"Cone001");
    maker->AddName(taken);
    WStr cone(L"Cone");
    maker->AddName(cone);
    EXPECT_EQ(Unique(*maker, L"Cone"), L"Cone002");
    EXPECT_TRUE(maker->NameExists(L"Cone002"));
    EXPECT_FALSE(maker->NameExists(L"Cone003"));
    EXPECT_FALSE(maker->NameExists(nullptr));
    for (int i = 4; i < 1000; ++i) Unique(*maker, L"Box");
    EXPECT_EQ(Unique(*maker, L"Box"), L"Box1000");
    // Every name handed out stays known however many came after it.
    EXPECT_TRUE(maker->NameExists(L"Box001"));
    EXPECT_TRUE(maker->NameExists(L"Box500"));
    // The empty name is a name like any other.
    EXPECT_FALSE(maker->NameExists(L""));
    EXPECT_EQ(Unique(*maker, L""), L"");
    EXPECT_TRUE(maker->NameExists(L""));
    EXPECT_EQ(Unique(*maker, L""), L"001");
}

// Requests for several stems in turn, given names with and without digits,
// each number per stem; asking for a name ahead changes nothing.
TEST_F(EditingInterfaceTest, NameMakerKeepsEachStemsNumbersAcrossRequests) {
    struct Step {
        const wchar_t* asked;
        const wchar_t* answer;
    };
    const Step steps[] = {
        {L"Box", L"Box"},       {L"Box", L"Box001"},    {L"Cone", L"Cone"},     {L"Box", L"Box002"},
        {L"Cone", L"Cone001"},  {L"Box004", L"Box004"}, {L"Box", L"Box003"},    {L"Box", L"Box005"},
        {L"Box004", L"Box006"}, {L"Cone", L"Cone002"},  {L"Box004", L"Box007"}, {L"Box", L"Box008"},
    };
    std::unique_ptr<INameMaker> maker(GetCOREInterface()->NewNameMaker(0));
    for (const Step& step : steps) {
        SCOPED_TRACE(step.asked);
        maker->Prefetch(step.asked);
        maker->Prefetch(nullptr);
        EXPECT_EQ(Unique(*maker, step.asked), step.answer);
    }
}

// Asked with 1 the maker starts from the scene's node names; with 0 from none.
TEST_F(EditingInterfaceTest, NameMakerCanStartFromTheScene) {
    MakeNode(nullptr, L"Wheel");
    std::unique_ptr<INameMaker> fromScene(GetCOREInterface()->NewNameMaker(1));
    std::unique_ptr<INameMaker> empty(GetCOREInterface()->NewNameMaker(0));
    EXPECT_TRUE(fromScene->NameExists(L"Wheel"));
    EXPECT_EQ(Unique(*fromScene, L"Wheel"), L"Wheel001");
    EXPECT_EQ(Unique(*empty, L"Wheel"), L"Wheel");
}

// The node made for an object carries the object's node name; deleting a node
// through the interface redraws the views when asked to.
TEST_F(EditingInterfaceTest, CreateAndDeleteObjectNodes) {
    INode* node = Editing()->CreateObjectNode(new Solid(L"cone"));
    ASSERT_TRUE(TheScene().Contains(node));
    EXPECT_EQ(WStr(node->GetName()), L"cone");
    Interface* core = GetCOREInterface();
    EXPECT_EQ(static_cast<Interface*>(Editing()), core);  // one application object
    const int redraws = core->RedrawCount();
    core->DeleteNode(node, 0, 0);
    EXPECT_EQ(TheScene().NodeCount(), 0);
    EXPECT_EQ(core->RedrawCount(), redraws);
    INode* second = Editing()->CreateObjectNode(new Solid());
    core->SetTime(30);
    core->DeleteNode(second, 1, 0);
    EXPECT_EQ(core->RedrawCount(), redraws + 1);
    EXPECT_EQ(core->LastRedrawTime(), 30);
    EXPECT_EQ(core->LastRedrawFlags(), REDRAW_NORMAL);
    core->DeleteNode(nullptr, 1, 0);  // no node: nothing happens
    EXPECT_EQ(core->RedrawCount(), redraws + 1);
}

// The node selection follows the scene order.
TEST_F(EditingInterfaceTest, NodeSelectionInSceneOrder) {
    INode* a = MakeNode(nullptr, L"A");
    INode* b = MakeNode(nullptr, L"B");
    INode* c = MakeNode(nullptr, L"C");
    IObjParam* ip = Editing();
    ip->SelectNode(c);
    ip->SelectNode(a, 0);
    EXPECT_EQ(ip->GetSelNodeCount(), 2);
    EXPECT_EQ(ip->GetSelNode(0), a);
    EXPECT_EQ(ip->GetSelNode(1), c);
    EXPECT_EQ(ip->GetSelNode(2), nullptr);
    EXPECT_EQ(ip->GetSelNode(-1), nullptr);
    ip->SelectNode(b);
    EXPECT_EQ(ip->GetSelNodeCount(), 1);
    EXPECT_TRUE(b->Selected());
    ip->ClearNodeSelection();
    EXPECT_EQ(ip->GetSelNodeCount(), 0);
}

// Redraws asked for while the views are suspended become one redraw at the
// last resume; none is done when none was asked for.
TEST_F(EditingInterfaceTest, SuspendedRedrawsBecomeOne) {
    Interface* core = GetCOREInterface();
    const int start = core->RedrawCount();
    core->SuspendViewRedraw();
    core->SuspendViewRedraw();
    core->RedrawViews(5, 1);
    core->RedrawViews(7, REDRAW_NORMAL);
    core->ResumeViewRedraw();
    EXPECT_EQ(core->RedrawCount(), start);
    EXPECT_TRUE(core->IsViewRedrawSuspended());
    core->ResumeViewRedraw();
    EXPECT_EQ(core->RedrawCount(), start + 1);
    EXPECT_EQ(core->LastRedrawTime(), 7);
    EXPECT_EQ(core->LastRedrawFlags(), 1u | REDRAW_NORMAL);
    core->SuspendViewRedraw();
    core->ResumeViewRedraw();
    core->ResumeViewRedraw();  // unmatched: nothing
    EXPECT_EQ(core->RedrawCount(), start + 1);
}

// The name table's look up stays right through every kind of change.
TEST_F(EditingInterfaceTest, NameTableLookUpFollowsChanges) {
    NameTab names;
    names.AddName(L"a");
    names.AddName(L"b");
    names.AddName(L"a");
    names.AddName(nullptr);
    EXPECT_EQ(names.FindName(L"a"), 0);
    names.SetName(0, L"c");
    EXPECT_EQ(names.FindName(L"a"), 2);
    EXPECT_EQ(names.FindName(L"c"), 0);
    names.AddName(L"d");
    EXPECT_EQ(names.FindName(L"d"), 4);
    names.Delete(0, 2);  // entries move down
    EXPECT_EQ(names.FindName(L"a"), 0);
    EXPECT_EQ(names.FindName(L"b"), -1);
    EXPECT_EQ(names.FindName(L"d"), 2);
    names.SetSize(1);
    EXPECT_EQ(names.FindName(L"d"), -1);
    NameTab copy;
    copy.AddName(L"x");
    EXPECT_EQ(copy.FindName(L"x"), 0);
    copy = names;
    EXPECT_EQ(copy.FindName(L"x"), -1);
    EXPECT_EQ(copy.FindName(L"a"), 0);
    copy.SetName(0, nullptr);
    EXPECT_EQ(copy.FindName(L"a"), -1);
    EXPECT_EQ(copy.FindName(nullptr), -1);
}

}  // namespace

namespace {

// An object with one sub-object level that hands the host a move mode.
class LeveledObject : public GeomObject {
public:
    void ActivateSubobjSel(int level, XFormModes& modes) override {
        levels.push_back(level);
        if (level == 1) modes.move = reinterpret_cast<CommandMode*>(&levels);
    }
    std::vector<int> levels;
};

// Setting the level asks the object being edited to enter it and keeps the
// modes it gave; without an object only the level is kept. The level-changed
// notices are counted.
TEST_F(EditingInterfaceTest, SubObjectLevelGoesToTheEditedObject) {
    IObjParam* ip = Editing();
    LeveledObject object;
    ip->SetCurEditObject(&object);
    ip->SetSubObjectLevel(1);
    EXPECT_EQ(ip->GetSubObjectLevel(), 1);
    EXPECT_EQ(ip->GetXFormModes().move, reinterpret_cast<CommandMode*>(&object.levels));
    ip->SetSubObjectLevel(0);
    EXPECT_EQ(ip->GetXFormModes().move, nullptr);
    EXPECT_EQ(object.levels, (std::vector<int>{1, 0}));

    ip->SetCurEditObject(nullptr);
    ip->SetSubObjectLevel(1);
    EXPECT_EQ(ip->GetSubObjectLevel(), 1);
    EXPECT_EQ(object.levels.size(), 2u);
    ip->SetSubObjectLevel(0);

    const int before = ip->PipeSelLevelChangeCount();
    ip->PipeSelLevelChanged();
    EXPECT_EQ(ip->PipeSelLevelChangeCount(), before + 1);
}

}  // namespace
