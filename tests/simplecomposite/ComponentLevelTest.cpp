/*
 * Tests how a composite's component level behaves: entering and leaving it, selecting parts by hit
 * records, and clearing the selection. Each test starts from a fresh composite of five parts, A to
 * E, drives it directly or through the editing interface, then checks its selection bits, the
 * messages a Watcher collected and the undo entries in theHold. The transform modes and the Adjust
 * Geometry flag are static members of SimpleComposite, shared by all composites, so the fixture
 * resets them after each test. Counters of the editing interface are compared with a value read
 * earlier in the same test, not with fixed totals.
 */
#include "host/app/IObjParam.h"
#include "host/app/XFormModes.h"
#include "host/objects/ISubObjType.h"
#include "host/refs/Hold.h"
#include "host/viewport/HitLog.h"
#include "simplecomposite/OperandSelectionChangeRestore.h"
#include "simplecomposite/OpSelectionRestore.h"
#include "support/SceneFixtures.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using scenetest::EditableComposite;
using scenetest::Solid;
using scenetest::Watcher;

constexpr PartID kSelection = 0x10;

// Gives six distinct non-null pointers for i from 0 to 5. They point into a static char array, so
// the same i gives the same address on every call, but no CommandMode lives there: compare them,
// never dereference them.
CommandMode* FakeMode(int i) {
    static char marks[6];
    return reinterpret_cast<CommandMode*>(&marks[i]);
}

class ComponentLevelTest : public scenetest::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        composite = MakeComposite();
        for (const wchar_t* name : {L"A", L"B", L"C", L"D", L"E"}) AddPart(*composite, new Solid(), name);
    }
    // The statics outlive the fixture, so a mode left set here would hand a FakeMode address to a
    // later test.
    void TearDown() override {
        SimpleComposite::insertPtAdjustActive = false;
        SimpleComposite::moveMode = SimpleComposite::rotateMode = SimpleComposite::uscaleMode = nullptr;
        SimpleComposite::nuscaleMode = SimpleComposite::squashMode = SimpleComposite::selectMode = nullptr;
        SceneTest::TearDown();
    }
    // The part value expected with REFMSG_SUBANIM_STRUCTURE_CHANGED: the composite's own address
    // as a number, which ties the message to this composite and not to one nested in it.
    PartID Self() const { return static_cast<PartID>(reinterpret_cast<std::uintptr_t>(composite)); }
    // Reads the five fixture parts only; a test that adds a sixth has to check it separately.
    std::vector<bool> Selection() const {
        std::vector<bool> bits;
        for (int i = 0; i < 5; ++i) bits.push_back(composite->IsSubObjSelected(i));
        return bits;
    }

    EditableComposite* composite = nullptr;
};

// Entering the level hands over the six modes in the host's order and tells
// the host; leaving first ends Adjust Geometry; any other level is only kept.
TEST_F(ComponentLevelTest, EnteringAndLeavingTheLevel) {
    // Each slot gets a different pointer, so two modes swapped during the hand-over would fail the
    // comparisons below.
    SimpleComposite::moveMode = FakeMode(0);
    SimpleComposite::rotateMode = FakeMode(1);
    SimpleComposite::uscaleMode = FakeMode(2);
    SimpleComposite::nuscaleMode = FakeMode(3);
    SimpleComposite::squashMode = FakeMode(4);
    SimpleComposite::selectMode = FakeMode(5);
    SimpleComposite::ip = Editing();
    const int notices = Editing()->PipeSelLevelChangeCount();
    Watcher watcher(composite);
    XFormModes modes;
    composite->ActivateSubobjSel(1, modes);
    EXPECT_EQ(composite->GetSubObjectLevel(), 1);
    EXPECT_EQ(modes.move, FakeMode(0));
    EXPECT_EQ(modes.rotate, FakeMode(1));
    EXPECT_EQ(modes.scale, FakeMode(3));  // non-uniform scale
    EXPECT_EQ(modes.uscale, FakeMode(2));
    EXPECT_EQ(modes.squash, FakeMode(4));
    EXPECT_EQ(modes.select, FakeMode(5));
    ASSERT_EQ(watcher.messages.size(), 3u);
    EXPECT_EQ(watcher.messages[0].part, 0x60u);
    EXPECT_EQ(watcher.messages[1].part, 0x70u);
    EXPECT_EQ(watcher.messages[2].message, REFMSG_SUBANIM_STRUCTURE_CHANGED);
    EXPECT_EQ(watcher.messages[2].part, Self());
    EXPECT_EQ(Editing()->PipeSelLevelChangeCount(), notices + 1);

    // Emptied so that the indices below count from the first message of leaving the level.
    watcher.messages.clear();
    SimpleComposite::insertPtAdjustActive = true;
    composite->ActivateSubobjSel(0, modes);
    EXPECT_FALSE(SimpleComposite::insertPtAdjustActive);
    EXPECT_EQ(composite->GetSubObjectLevel(), 0);
    // The adjust mode's end (the selection it gives back), then the level's.
    ASSERT_EQ(watcher.messages.size(), 4u);
    // Indices 0 and 2 start the two pairs: messages 0 and 1 come from ending the adjust mode, 2
    // and 3 from leaving the level. Each pair is a selection change followed by a structure
    // change.
    for (int i : {0, 2}) {
        EXPECT_EQ(watcher.messages[static_cast<std::size_t>(i)].part, kSelection);
        EXPECT_EQ(watcher.messages[static_cast<std::size_t>(i) + 1].message, REFMSG_SUBANIM_STRUCTURE_CHANGED);
    }
    EXPECT_EQ(Editing()->PipeSelLevelChangeCount(), notices + 2);

    watcher.messages.clear();
    XFormModes untouched;
    composite->ActivateSubobjSel(2, untouched);
    EXPECT_EQ(composite->GetSubObjectLevel(), 2);
    EXPECT_EQ(untouched.move, nullptr);
    EXPECT_TRUE(watcher.messages.empty());

    // The host's set-level call reaches the composite being edited.
    Editing()->SetCurEditObject(composite);
    Editing()->SetSubObjectLevel(1);
    EXPECT_EQ(composite->GetSubObjectLevel(), 1);
    EXPECT_EQ(Editing()->GetXFormModes().select, FakeMode(5));
    // Detaches the composite, so the editing interface does not keep pointing at it after the
    // test.
    Editing()->SetCurEditObject(nullptr);
}

// One level, "Component", named from the string table.
TEST_F(ComponentLevelTest, TheComponentLevelRecord) {
    EXPECT_EQ(composite->NumSubObjTypes(), 1);
    ISubObjType* type = composite->GetSubObjType(0);
    ASSERT_NE(type, nullptr);
    EXPECT_STREQ(type->GetName(), L"Component");
    EXPECT_EQ(composite->GetSubObjType(1), nullptr);
    EXPECT_EQ(composite->GetSubObjType(-1), nullptr);
    // Asking again gives the same record, not a new one.
    EXPECT_EQ(composite->GetSubObjType(0), type);
}

// Hits on components 1, 2 and 3: only the first counts unless all is set;
// invert toggles each.
TEST_F(ComponentLevelTest, SelectionByHits) {
    struct Case {
        const char* what;
        BOOL selected, all, invert;
        std::vector<bool> before, after;
    };
    // The columns are selected, all, invert, then the bits before and after. In the last row
    // components 1 and 3 start selected and hits 1, 2 and 3 are toggled, so 1 and 3 go off and 2
    // comes on.
    const std::vector<Case> cases = {
        {"first hit selected", 1, 0, 0, {0, 0, 0, 0, 0}, {0, 1, 0, 0, 0}},
        {"every hit selected", 1, 1, 0, {0, 0, 0, 0, 0}, {0, 1, 1, 1, 0}},
        {"every hit deselected", 0, 1, 0, {1, 1, 1, 1, 1}, {1, 0, 0, 0, 1}},
        {"first hit toggled", 0, 0, 1, {0, 1, 0, 0, 0}, {0, 0, 0, 0, 0}},
        {"every hit toggled", 0, 1, 1, {0, 1, 0, 1, 0}, {0, 0, 1, 0, 0}},
    };
    for (const Case& c : cases) {
        // Writes all five bits, clear ones too, because the previous case ends in its redone
        // state. Setting them before the Watcher exists keeps this setup out of the message
        // counts.
        for (int i = 0; i < 5; ++i) composite->selBits.Set(i, c.before[static_cast<std::size_t>(i)]);
        HitLog log;
        for (ULONG index : {1u, 2u, 3u}) log.LogHit(nullptr, nullptr, 0, index);
        const int entries = theHold.NumUndoEntries();
        Watcher watcher(composite);
        composite->SelectSubComponent(log.First(), c.selected, c.all, c.invert);
        EXPECT_EQ(Selection(), c.after) << c.what;
        EXPECT_EQ(theHold.NumUndoEntries(), entries + 1) << c.what;
        EXPECT_EQ(theHold.UndoName(0), L"Select Component") << c.what;
        // One message per call, even when three components change.
        EXPECT_EQ(watcher.Count(REFMSG_CHANGE, kSelection), 1) << c.what;
        EXPECT_EQ(watcher.Count(REFMSG_SUBANIM_STRUCTURE_CHANGED, Self()), 1) << c.what;
        theHold.Undo();
        EXPECT_EQ(Selection(), c.before) << c.what;
        theHold.Redo();
        EXPECT_EQ(Selection(), c.after) << c.what;
    }
}

// The entry is a marker followed by one selection record per change; a hold
// already open takes the records and stays open.
TEST_F(ComponentLevelTest, SelectionRecordsGoIntoTheOpenHold) {
    HitLog log;
    for (ULONG index : {0u, 4u}) log.LogHit(nullptr, nullptr, 0, index);
    composite->SelectSubComponent(log.First(), 1, 1);
    // Three records: the marker at 0 and one selection record for each of hits 0 and 4, the last
    // at 2.
    ASSERT_EQ(theHold.UndoRecordCount(0), 3);
    EXPECT_NE(dynamic_cast<const OperandSelectionChangeRestore*>(theHold.UndoRecord(0, 0)), nullptr);
    EXPECT_NE(dynamic_cast<const OpSelectionRestore*>(theHold.UndoRecord(0, 2)), nullptr);

    const int entries = theHold.NumUndoEntries();
    theHold.Begin();
    composite->SelectSubComponent(log.First(), 0, 0);
    EXPECT_TRUE(theHold.Holding());
    // No entry appears until the caller accepts, and it then carries the caller's name instead of
    // "Select Component".
    EXPECT_EQ(theHold.NumUndoEntries(), entries);
    theHold.Accept(L"Caller");
    EXPECT_EQ(theHold.UndoName(0), L"Caller");
    EXPECT_FALSE(composite->IsSubObjSelected(0));
}

// A hit naming no component changes nothing and leaves no hold open, toggled
// or deselected; a null hit list only tells the dependents.
TEST_F(ComponentLevelTest, StaleHitsChangeNothing) {
    composite->selBits.Set(2);
    HitLog log;
    // Index 500 is far beyond the five parts. Bit 2, set above, would show a call that disturbed
    // the real selection.
    log.LogHit(nullptr, nullptr, 0, 500);
    composite->SelectSubComponent(log.First(), 0, 1, 1);
    composite->SelectSubComponent(log.First(), 0, 1, 0);
    EXPECT_FALSE(theHold.Holding());
    EXPECT_EQ(Selection(), (std::vector<bool>{0, 0, 1, 0, 0}));
    Watcher watcher(composite);
    composite->SelectSubComponent(nullptr, 1, 1);
    EXPECT_EQ(watcher.Count(REFMSG_CHANGE, kSelection), 1);
    EXPECT_FALSE(theHold.Holding());
}

// Clearing with an update deselects everything, nested selections too, and
// tells the dependents, the list and the host.
TEST_F(ComponentLevelTest, ClearingTheSelectionUpdates) {
    auto* inner = new EditableComposite();
    AddPart(*inner, new Solid(), L"I0");
    AddPart(*inner, new Solid(), L"I1");
    // Both inner bits are set directly, so the nested composite has a selection of its own that
    // clearing the outer one must reach.
    inner->selBits.Set(0);
    inner->selBits.Set(1);
    const int nested = AddPart(*composite, inner, L"Inner");
    composite->selBits.Set(nested);
    composite->selBits.Set(3);
    SimpleComposite::ip = Editing();
    const int notices = Editing()->PipeSelLevelChangeCount();
    const int refills = composite->refills;
    Watcher watcher(composite);
    composite->ClearSelection(1);
    EXPECT_EQ(composite->GetSubSelectionCount(), 0);
    EXPECT_EQ(inner->GetSubSelectionCount(), 0);
    // Two selection changes reach the outer composite's watcher, yet only one structure change
    // carries the outer composite's address.
    EXPECT_EQ(watcher.Count(REFMSG_CHANGE, kSelection), 2);
    EXPECT_EQ(watcher.Count(REFMSG_SUBANIM_STRUCTURE_CHANGED, Self()), 1);
    EXPECT_EQ(composite->refills, refills + 1);
    EXPECT_EQ(Editing()->PipeSelLevelChangeCount(), notices + 1);
}

}  // namespace
