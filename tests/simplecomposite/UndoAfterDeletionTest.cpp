// Undo and redo after what an undo entry names has been deleted: the
// composite (DeleteMe, or its node deleted inside or outside a hold), a
// component's object, a node attached with consume. Every record pins what
// it names, or forgets it when it is destroyed outright; discarding the
// history in any state frees every object once.
#include "component/ComponentIterator.h"
#include "host/app/CoreInterface.h"
#include "host/refs/Hold.h"
#include "host/scene/INode.h"
#include "host/scene/Scene.h"
#include "refarray/IRefArray.h"
#include "simplecomposite/OperandSelectionChangeRestore.h"
#include "support/SceneFixtures.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using scenetest::EditableComposite;
using scenetest::Solid;

class CountedComposite : public EditableComposite {
public:
    explicit CountedComposite(int* gone) : gone_(gone) {}
    ~CountedComposite() override { ++*gone_; }

private:
    int* gone_;
};

class UndoAfterDeletionTest : public scenetest::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        compositeGone = solidsGone = 0;
        composite = new CountedComposite(&compositeGone);
        node = MakeNode(composite, L"Block");
        for (const wchar_t* name : {L"A", L"B", L"C"}) AddPart(*composite, new Solid(L"part", &solidsGone), name);
        solidsMade = 3;
    }

    // Removes component i inside an entry of its own.
    void RemoveInHold(int i) {
        theHold.Begin();
        ComponentIterator* it = composite->MakeIterator();
        for (it->First(); !it->IsDone() && it->SubObjIndex() != i; it->Next()) {}
        composite->Remove(*it);
        it->DeleteThis();
        theHold.Accept(L"Delete Component");
    }
    void SelectInHold(int i) {
        theHold.Begin();
        theHold.Put(new OperandSelectionChangeRestore());
        composite->SelectOp(i, 1);
        theHold.Accept(L"Select Component");
    }
    enum Entry { kRemoval, kSelection, kAttach };
    void MakeEntry(Entry entry) {
        if (entry == kRemoval) RemoveInHold(1);
        if (entry == kSelection) SelectInHold(1);
        if (entry == kAttach) AttachInHold();
    }
    void AttachInHold() {
        INode* loose = MakeNode(new Solid(L"loose", &solidsGone), L"Loose");
        ++solidsMade;
        Matrix3 tm = node->GetObjectTM(0);
        ASSERT_TRUE(composite->Add(0, loose, tm, true));
    }

    // Undoes everything, redoes everything and undoes again, then discards
    // the history and the scene: every object goes exactly once.
    void WalkHistoryAndDiscard() {
        for (int round = 0; round < 2; ++round) {
            while (theHold.Undo()) {}
            if (round == 0)
                while (theHold.Redo()) {}
        }
        theHold.Reset();
        TheScene().Clear();
        EXPECT_EQ(compositeGone, 1);
        EXPECT_EQ(solidsGone, solidsMade);
    }

    CountedComposite* composite = nullptr;
    INode* node = nullptr;
    int compositeGone = 0;
    int solidsGone = 0;
    int solidsMade = 0;
};

// Each kind of entry, followed by each way the composite can go.
TEST_F(UndoAfterDeletionTest, CompositeGoneAfterAnEntryNamingIt) {
    enum Deletion { kDeleteMe, kNodeOutsideHold, kNodeInsideHold };
    for (Entry entry : {kRemoval, kSelection, kAttach}) {
        for (Deletion deletion : {kDeleteMe, kNodeOutsideHold, kNodeInsideHold}) {
            SCOPED_TRACE("entry " + std::to_string(entry) + " then deletion " + std::to_string(deletion));
            TearDown();
            SetUp();
            const int columns = composite->NumRefCols();
            MakeEntry(entry);
            if (HasFatalFailure()) return;
            switch (deletion) {
                case kDeleteMe:
                    TheScene().DeleteNode(node);  // not holding: for good; the composite stays pinned
                    composite->DeleteMe();
                    EXPECT_EQ(compositeGone, 1);
                    break;
                case kNodeOutsideHold:
                    TheScene().DeleteNode(node);
                    // Unreferenced now, but the records still name it.
                    EXPECT_EQ(compositeGone, 0);
                    EXPECT_FALSE(composite->HasDependents());
                    ASSERT_TRUE(theHold.Undo());
                    EXPECT_EQ(composite->NumRefCols(), columns);
                    ASSERT_TRUE(theHold.Redo());
                    break;
                case kNodeInsideHold:
                    theHold.Begin();
                    TheScene().DeleteNode(node);
                    theHold.Accept(L"Delete");
                    ASSERT_TRUE(theHold.Undo());
                    EXPECT_EQ(node->GetObjectRef(), composite);
                    ASSERT_TRUE(theHold.Undo());
                    ASSERT_TRUE(theHold.Redo());
                    ASSERT_TRUE(theHold.Redo());
                    break;
            }
            WalkHistoryAndDiscard();
        }
    }
}

// A component object deleted outright after entries that name it: its column
// becomes a hole that undo and redo leave a hole, whatever they bring back.
TEST_F(UndoAfterDeletionTest, ComponentObjectGoneAfterEntriesNamingIt) {
    for (Entry entry : {kRemoval, kSelection, kAttach}) {
        SCOPED_TRACE(entry);
        TearDown();
        SetUp();
        MakeEntry(entry);
        const int victim = entry == kAttach ? 3 : 1;
        // An undone addition takes its column away.
        auto objectAt = [this](int i) {
            IRefArray& rows = *composite;
            return i < rows.NumRefCols() ? rows.GetReference(0, i) : nullptr;
        };
        auto* object = objectAt(victim);
        if (entry == kRemoval) {
            ASSERT_TRUE(theHold.Undo());  // the object is back in its column
            object = objectAt(victim);
        }
        ASSERT_NE(object, nullptr);
        object->DeleteMe();
        EXPECT_EQ(objectAt(victim), nullptr);
        while (theHold.Undo()) EXPECT_EQ(objectAt(victim), nullptr);
        while (theHold.Redo()) EXPECT_EQ(objectAt(victim), nullptr);
        WalkHistoryAndDiscard();
    }
}

// A node made and attached with consume inside one entry: the entry both
// creates and deletes the node. Discarding it in any state frees the node
// and its object once.
TEST_F(UndoAfterDeletionTest, DiscardingANodeMadeAndConsumedInOneEntry) {
    enum State { kDone, kUndone, kUndoneRedone, kUndoneThenNewEntry };
    for (State state : {kDone, kUndone, kUndoneRedone, kUndoneThenNewEntry}) {
        SCOPED_TRACE(static_cast<int>(state));
        TearDown();
        SetUp();
        const int nodes = TheScene().NodeCount();
        theHold.Begin();
        INode* made = TheScene().CreateNode(new Solid(L"made", &solidsGone), L"Made");
        ++solidsMade;
        Matrix3 tm = node->GetObjectTM(0);
        ASSERT_TRUE(composite->Add(0, made, tm, true));
        theHold.Accept(L"Create and attach");
        EXPECT_EQ(TheScene().NodeCount(), nodes);
        if (state != kDone) {
            ASSERT_TRUE(theHold.Undo());
            EXPECT_EQ(TheScene().NodeCount(), nodes);
            EXPECT_EQ(composite->NumRefCols(), 3);
        }
        if (state == kUndoneRedone) {
            ASSERT_TRUE(theHold.Redo());
        }
        if (state == kUndoneThenNewEntry) SelectInHold(0);  // discards the redo entry
        theHold.Reset();
        EXPECT_EQ(TheScene().NodeCount(), nodes);
        TheScene().Clear();
        EXPECT_EQ(compositeGone, 1);
        EXPECT_EQ(solidsGone, solidsMade);
    }
}

}  // namespace
