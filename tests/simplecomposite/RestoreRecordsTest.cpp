#include "simplecomposite/OpAdditionRestore.h"
#include "simplecomposite/OperandSelectionChangeRestore.h"
#include "simplecomposite/OpRemovalRestore.h"
#include "simplecomposite/OpSelectionRestore.h"
#include "simplecomposite/ToggleHiddenRestore.h"
#include "simplecomposite/UiUpdateRestore.h"
#include "support/SceneFixtures.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

using tavlo::OpAdditionRestore;

namespace {

using scenetest::EditableComposite;
using scenetest::Solid;
using scenetest::Watcher;

class RestoreRecordsTest : public scenetest::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        composite = MakeComposite();
        for (const wchar_t* name : {L"A", L"B", L"C", L"D"}) AddPart(*composite, new Solid(), name);
    }
    PartID AddressPart() const { return static_cast<PartID>(reinterpret_cast<std::uintptr_t>(composite)); }
    std::vector<bool> Selection() const {
        std::vector<bool> bits;
        for (int i = 0; i < composite->NumRefCols(); ++i) bits.push_back(composite->IsSubObjSelected(i));
        return bits;
    }

    EditableComposite* composite = nullptr;
};

// Every record names itself by its class and answers the host's defaults.
TEST_F(RestoreRecordsTest, RecordsDescribeThemselves) {
    std::unique_ptr<RestoreObj> records[] = {
        std::make_unique<OperandSelectionChangeRestore>(), std::make_unique<UiUpdateRestore>(composite),
        std::make_unique<ToggleHiddenRestore>(composite),  std::make_unique<OpSelectionRestore>(composite, 0),
        std::make_unique<OpRemovalRestore>(composite, 0),  std::make_unique<OpAdditionRestore>(composite, 0)};
    const wchar_t* names[] = {L"OperandSelectionChangeRestore",
                              L"UiUpdateRestore",
                              L"ToggleHiddenRestore",
                              L"OpSelectionRestore",
                              L"OpRemovalRestore",
                              L"OpAdditionRestore"};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(records[i]->Description(), names[i]);
        EXPECT_EQ(records[i]->Size(), 24);
        EXPECT_EQ(records[i]->Execute(1, 2, 3, 4), -1);
        EXPECT_EQ(records[i]->GetInterface(0x12A0), nullptr);
    }
}

// A pick that selects three components puts one marker and three selection
// records; undo brings back the selection from before the pick, redo the
// one after, any number of times, each step announced and refilled.
TEST_F(RestoreRecordsTest, SelectionIsUndoneAndRedoneWhole) {
    composite->SelectOp(3, 1);
    const std::vector<bool> before = Selection();
    Watcher watcher(composite);

    theHold.Begin();
    theHold.Put(new OperandSelectionChangeRestore());
    for (int i : {0, 1, 2}) composite->SelectOp(i, 1);
    composite->SelectOp(3, 0);
    ASSERT_EQ(theHold.NumOpenRecords(), 5);
    theHold.Accept(L"Select Component");
    const std::vector<bool> after = Selection();
    ASSERT_NE(before, after);

    for (int round = 0; round < 2; ++round) {
        composite->objValid = FOREVER;
        const int refills = composite->refills;
        watcher.messages.clear();
        ASSERT_TRUE(theHold.Undo());
        EXPECT_EQ(Selection(), before);
        EXPECT_EQ(composite->refills, refills + 4);  // one per selection record
        EXPECT_EQ(watcher.Count(REFMSG_CHANGE, PART_SELECT), 4);
        EXPECT_EQ(watcher.Count(REFMSG_SUBANIM_STRUCTURE_CHANGED, AddressPart()), 4);
        EXPECT_TRUE(composite->objValid.Empty());
        ASSERT_TRUE(theHold.Redo());
        EXPECT_EQ(Selection(), after);
        EXPECT_EQ(composite->refills, refills + 8);
    }
}

// Undoing a selection made before the composite grew keeps the flags at one
// bit per column at least, so the new components can still be selected; the
// flags changed since without a record stay as they are.
TEST_F(RestoreRecordsTest, SelectionUndoNeverShrinksTheFlags) {
    ASSERT_EQ(composite->selBits.GetSize(), 64);
    theHold.Begin();
    composite->SelectOp(1, 1);
    theHold.Accept(L"Select Component");
    for (int i = 0; i < 70; ++i) AddPart(*composite, new Solid(), L"More");
    composite->SelectOp(72, 1);
    ASSERT_EQ(composite->selBits.GetSize(), 128);
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(theHold.Undo());
        EXPECT_EQ(composite->selBits.GetSize(), 128);
        EXPECT_FALSE(composite->IsSubObjSelected(1));
        EXPECT_TRUE(composite->IsSubObjSelected(72));
        composite->SelectOp(73, 1);
        EXPECT_TRUE(composite->IsSubObjSelected(73));
        ASSERT_TRUE(theHold.Redo());
        EXPECT_EQ(composite->selBits.GetSize(), 128);
        EXPECT_TRUE(composite->IsSubObjSelected(1));
        EXPECT_TRUE(composite->IsSubObjSelected(72));
    }
}

// A selection record keeps one flag whatever the number of components, and
// puts back exactly that flag: also one that did not change, and one outside
// the flags (which changes nothing).
TEST_F(RestoreRecordsTest, SelectionRecordsKeepOneFlag) {
    for (int i = 0; i < 500; ++i) AddPart(*composite, new Solid(), L"More");
    composite->SelectOp(2, 1);
    const std::vector<bool> before = Selection();
    theHold.Begin();
    composite->SelectOp(2, 1);  // already selected
    composite->SelectOp(300, 1);
    composite->SelectOp(2, 0);
    composite->SelectOp(9999, 1);  // outside the flags
    theHold.Accept(L"Select Component");
    const std::vector<bool> after = Selection();
    ASSERT_FALSE(after[2]);
    ASSERT_TRUE(after[300]);
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(theHold.Undo());
        EXPECT_EQ(Selection(), before);
        ASSERT_TRUE(theHold.Redo());
        EXPECT_EQ(Selection(), after);
    }
    EXPECT_EQ(composite->selBits.GetSize(), 512);
}

// The hidden flags of exactly the listed components flip on undo and on
// redo; indices that name no component change nothing. Each flip empties
// what was built from the components and tells the dependents.
TEST_F(RestoreRecordsTest, ToggleFlipsTheListedComponentsOnly) {
    composite->HideOp(2, 1);  // hidden before: stays hidden
    Watcher watcher(composite);
    ToggleHiddenRestore record(composite);
    for (int i : {1, 3, -1, 500}) record.AddIndex(i);
    composite->HideOp(1, 1);
    composite->HideOp(3, 1);
    ASSERT_EQ(record.Indices().Count(), 4);

    composite->objValid = FOREVER;
    record.Restore(1);
    EXPECT_TRUE(composite->objValid.Empty());
    EXPECT_EQ(watcher.Count(REFMSG_CHANGE, PART_ALL), 1);
    EXPECT_FALSE(composite->IsSubObjHidden(1));
    EXPECT_TRUE(composite->IsSubObjHidden(2));
    EXPECT_FALSE(composite->IsSubObjHidden(3));
    EXPECT_EQ(composite->hiddenBits.GetSize(), 64);
    record.Redo();
    EXPECT_TRUE(composite->IsSubObjHidden(1));
    EXPECT_TRUE(composite->IsSubObjHidden(3));
    EXPECT_FALSE(composite->IsSubObjHidden(0));
    EXPECT_EQ(watcher.Count(REFMSG_CHANGE, PART_ALL), 2);
    EXPECT_EQ(composite->refills, 0);
}

// A removed component's name comes back on undo as it was at removal and
// goes again on redo; a component without a name entry stays without.
TEST_F(RestoreRecordsTest, RemovalAndAdditionCarryTheName) {
    OpRemovalRestore removal(composite, 1);
    composite->SetOpName(1, nullptr);
    removal.Restore(1);
    EXPECT_EQ(WStr(composite->ComponentName(1)), L"B");
    removal.Redo();
    EXPECT_EQ(composite->ComponentName(1), nullptr);

    OpAdditionRestore addition(composite, 2);
    addition.Restore(1);
    EXPECT_EQ(composite->ComponentName(2), nullptr);
    addition.Redo();
    EXPECT_EQ(WStr(composite->ComponentName(2)), L"C");

    composite->componentNames.SetSize(3);  // component 3 loses its entry
    OpRemovalRestore unnamed(composite, 3);
    unnamed.Restore(1);  // the column gets an entry, still without a name
    ASSERT_EQ(composite->componentNames.Count(), 4);
    EXPECT_EQ(composite->ComponentName(3), nullptr);
    OpRemovalRestore outside(composite, 99);
    outside.Restore(1);
    outside.Redo();
    EXPECT_EQ(composite->componentNames.Count(), 4);
}

// A rename while holding is undone and redone, a null name included; a
// rename outside the columns puts nothing.
TEST_F(RestoreRecordsTest, RenamesAreUndoneAndRedone) {
    theHold.Begin();
    composite->RenameOp(1, L"Renamed");
    composite->RenameOp(2, nullptr);
    composite->RenameOp(99, L"Nowhere");
    EXPECT_EQ(theHold.NumOpenRecords(), 2);
    theHold.Accept(L"Rename");
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(theHold.Undo());
        EXPECT_EQ(WStr(composite->ComponentName(1)), L"B");
        EXPECT_EQ(WStr(composite->ComponentName(2)), L"C");
        ASSERT_TRUE(theHold.Redo());
        EXPECT_EQ(WStr(composite->ComponentName(1)), L"Renamed");
        EXPECT_EQ(composite->ComponentName(2), nullptr);
    }
}

// The list refill records run on undo and redo alike, and the pair around a
// change refills after everything else both ways.
TEST_F(RestoreRecordsTest, ListRefillsComeLastBothWays) {
    theHold.Begin();
    theHold.Put(new UiUpdateRestore(composite));
    composite->SelectOp(0, 1);
    theHold.Put(new UiUpdateRestore(composite));
    theHold.Accept(L"Select Component");
    composite->refills = 0;
    composite->selectionAtRefill.clear();
    ASSERT_TRUE(theHold.Undo());
    EXPECT_EQ(composite->refills, 3);
    EXPECT_FALSE(composite->selectionAtRefill.back()[0]);
    ASSERT_TRUE(theHold.Redo());
    EXPECT_EQ(composite->refills, 6);
    EXPECT_TRUE(composite->selectionAtRefill.back()[0]);
}

}  // namespace
