#include "component/ComponentIterator.h"
#include "host/viewport/HitLog.h"
#include "support/SceneFixtures.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using scenetest::EditableComposite;
using scenetest::Pipeline;
using scenetest::Solid;

class SelectionFlagsTest : public scenetest::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        outer = MakeComposite();
        inner = new EditableComposite();
        AddPart(*inner, new Solid(), L"I0");
        AddPart(*inner, new Solid(), L"I1");
        AddPart(*inner, new Solid(), L"I2");
        AddPart(*outer, new Solid(), L"O0");
        AddPart(*outer, new Pipeline(inner), L"Inner");  // reached through its pipeline's base
        AddPart(*outer, new Solid(), L"O2");
    }

    EditableComposite* outer = nullptr;
    EditableComposite* inner = nullptr;
};

// Selecting sets one flag; deselecting a component that is a composite also
// deselects everything inside it, and nothing is sent.
TEST_F(SelectionFlagsTest, DeselectingAContainerClearsItsInside) {
    inner->SelectOp(0, 1);
    inner->SelectOp(2, 1);
    outer->SelectOp(1, 1);
    outer->SelectOp(2, 1);
    EXPECT_TRUE(outer->IsSubObjSelected(1));
    scenetest::Watcher watcher(outer);
    outer->SelectOp(1, 0);
    EXPECT_FALSE(outer->IsSubObjSelected(1));
    EXPECT_TRUE(outer->IsSubObjSelected(2));
    EXPECT_EQ(inner->GetSubSelectionCount(), 0);
    EXPECT_TRUE(watcher.messages.empty());
    // Outside the flag arrays selecting changes nothing; deselecting past the
    // columns is a range error.
    outer->SelectOp(500, 1);
    EXPECT_FALSE(outer->IsSubObjSelected(500));
    EXPECT_FALSE(outer->IsSubObjSelected(-1));
    EXPECT_THROW(outer->SelectOp(3, 0), TabOutOfRangeException);
}

// Clearing deselects every component, level by level, with one selection
// record per change while holding.
TEST_F(SelectionFlagsTest, ClearingDeselectsEverything) {
    inner->SelectOp(1, 1);
    outer->SelectOp(0, 1);
    outer->SelectOp(1, 1);
    theHold.Begin();
    outer->ClearSelection();
    EXPECT_EQ(theHold.NumOpenRecords(), 3);  // outer 0, outer 1, then inner 1 inside it
    theHold.Accept(L"Select Component");
    EXPECT_EQ(outer->GetSubSelectionCount(), 0);
    ASSERT_TRUE(theHold.Undo());
    EXPECT_TRUE(outer->IsSubObjSelected(0));
    EXPECT_TRUE(outer->IsSubObjSelected(1));
    EXPECT_TRUE(inner->IsSubObjSelected(1));
}

// The count covers the composite's own selected components, hidden ones
// included, and the selection inside visible nested composites only.
TEST_F(SelectionFlagsTest, CountReachesIntoVisibleNestedComposites) {
    inner->SelectOp(0, 1);
    inner->SelectOp(1, 1);
    outer->SelectOp(2, 1);
    outer->HideOp(2, 1);
    EXPECT_EQ(outer->GetSubSelectionCount(), 3);
    outer->HideOp(1, 1);
    EXPECT_EQ(outer->GetSubSelectionCount(), 1);
    outer->HideOp(1, 0);
    EXPECT_FALSE(outer->IsSubObjHidden(1));
    outer->HideOp(900, 1);  // outside the flags: nothing
    EXPECT_FALSE(outer->IsSubObjHidden(900));
    EXPECT_EQ(outer->hiddenBits.GetSize(), 64);
}

// The flag arrays reach past the columns (they grow 64 bits at a time);
// whatever puts a flag there, it is nobody's selection, and a component
// added later in that column starts unselected and visible.
TEST_F(SelectionFlagsTest, FlagsPastTheColumnsAreNoComponentsState) {
    struct Case {
        const char* what;
        std::function<void(EditableComposite&)> mark;  // on a composite of three components
    };
    const Case cases[] = {
        {"selected and hidden by index",
         [](EditableComposite& c) {
             c.SelectOp(4, 1);
             c.HideOp(4, 1);
         }},
        {"a stale hit, selecting",
         [](EditableComposite& c) {
             HitLog log;
             log.LogHit(nullptr, nullptr, 0, 4);
             c.SelectSubComponent(log.First(), 1, 1);
         }},
        {"a stale hit, toggling",
         [](EditableComposite& c) {
             HitLog log;
             log.LogHit(nullptr, nullptr, 0, 4);
             c.SelectSubComponent(log.First(), 0, 1, 1);
         }},
        {"a column hidden, then its addition undone",
         [](EditableComposite& c) {
             theHold.Begin();
             AddPart(c, new Solid(), L"Gone");
             theHold.Accept(L"Add");
             c.HideOp(3, 1);
             c.SelectOp(3, 1);
             ASSERT_TRUE(theHold.Undo());
             ASSERT_EQ(c.NumRefCols(), 3);
         }},
        {"a file's flags past its count",
         [](EditableComposite& c) {
             c.hiddenBits.Set(3);
             c.hiddenBits.Set(4);
         }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        EditableComposite* c = MakeComposite();
        for (const wchar_t* name : {L"A", L"B", L"C"}) AddPart(*c, new Solid(), name);
        k.mark(*c);
        EXPECT_EQ(c->GetSubSelectionCount(), 0);
        EXPECT_EQ(c->NumPipeBranches(true), 0);
        AddPart(*c, new Solid(), L"D");
        AddPart(*c, new Solid(), L"E");
        for (int i : {3, 4}) {
            EXPECT_FALSE(c->IsSubObjSelected(i)) << i;
            EXPECT_FALSE(c->IsSubObjHidden(i)) << i;
        }
        EXPECT_EQ(c->GetSubSelectionCount(), 0);
    }
}

// A component whose object was deleted is a hole: its selected flag stays
// for the undo of the deletion, but it is no selected component.
TEST_F(SelectionFlagsTest, AHoleIsNotCountedAsSelected) {
    outer->SelectOp(0, 1);
    outer->SelectOp(2, 1);
    ASSERT_EQ(outer->GetSubSelectionCount(), 2);
    outer->GetReference(0, 0)->DeleteMe();
    EXPECT_TRUE(outer->IsSubObjSelected(0));
    EXPECT_EQ(outer->GetSubSelectionCount(), 1);
}

}  // namespace
