#include "host/refs/Hold.h"

#include "host/foundation/HeapOperators.h"
#include "host/refs/Notify.h"
#include "support/TestTargets.h"

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using hosttest::TestMaker;
using hosttest::TestTarget;

// A record that writes what is done to it into a shared log.
class LogRecord : public RestoreObj {
public:
    LogRecord(std::vector<std::string>& log, std::string name, int* deleted = nullptr)
        : log_(log), name_(std::move(name)), deleted_(deleted) {}
    ~LogRecord() override {
        if (deleted_) ++*deleted_;
    }
    void Restore(int) override {
        log_.push_back("undo " + name_);
        if (onRestore) onRestore();
    }
    void Redo() override { log_.push_back("redo " + name_); }
    void EndHold() override { log_.push_back("end " + name_); }

    std::function<void()> onRestore;

private:
    std::vector<std::string>& log_;
    std::string name_;
    int* deleted_;
};

class HoldTest : public ::testing::Test {
protected:
    void SetUp() override { theHold.Reset(); }
    void TearDown() override {
        theHold.Reset();
        TavloHeap::FailNextAllocations(0);
    }
    std::vector<std::string> log;
};

using Log = std::vector<std::string>;

// ---- The hold itself ------------------------------------------------------------------

// A record is kept only while holding; otherwise, also while suspended, Put deletes it at once.
TEST_F(HoldTest, PutKeepsOnlyWhileHolding) {
    int deleted = 0;
    EXPECT_FALSE(theHold.Holding());
    theHold.Put(new LogRecord(log, "a", &deleted));
    EXPECT_EQ(deleted, 1);

    theHold.Begin();
    EXPECT_TRUE(theHold.Holding());
    theHold.Put(new LogRecord(log, "b", &deleted));
    EXPECT_EQ(theHold.NumOpenRecords(), 1);
    EXPECT_EQ(deleted, 1);

    theHold.Suspend();
    theHold.Suspend();
    theHold.Resume();
    EXPECT_TRUE(theHold.IsSuspended());
    EXPECT_FALSE(theHold.Holding());
    theHold.Put(new LogRecord(log, "c", &deleted));
    EXPECT_EQ(deleted, 2);
    theHold.Resume();
    theHold.Resume();  // one too many: harmless
    EXPECT_TRUE(theHold.Holding());

    theHold.Put(nullptr);
    EXPECT_EQ(theHold.NumOpenRecords(), 1);
    theHold.Accept(L"b");
    EXPECT_EQ(deleted, 2);
    EXPECT_EQ(log, Log{"end b"});
    // The entry kept goes with the history, while the count is still here.
    theHold.Reset();
    EXPECT_EQ(deleted, 3);
}

// Only the outermost Accept closes the records into one named entry; an empty hold leaves no entry.
TEST_F(HoldTest, AcceptMakesOneNamedEntry) {
    theHold.Accept(L"no hold");  // harmless without Begin
    theHold.Begin();
    theHold.Put(new LogRecord(log, "a"));
    theHold.Begin();
    theHold.Put(new LogRecord(log, "b"));
    theHold.Accept(L"inner");
    EXPECT_TRUE(theHold.Holding());
    EXPECT_EQ(theHold.NumUndoEntries(), 0);
    theHold.Accept(L"outer");

    EXPECT_FALSE(theHold.Holding());
    ASSERT_EQ(theHold.NumUndoEntries(), 1);
    EXPECT_EQ(theHold.UndoName(0), L"outer");
    EXPECT_EQ(theHold.UndoRecordCount(0), 2);
    EXPECT_EQ(log, (Log{"end a", "end b"}));
    EXPECT_EQ(theHold.UndoName(1), L"");
    EXPECT_EQ(theHold.UndoRecord(0, 2), nullptr);
    EXPECT_EQ(theHold.UndoRecord(1, 0), nullptr);

    theHold.Begin();
    theHold.Accept(L"empty");
    EXPECT_EQ(theHold.NumUndoEntries(), 1);
}

// Undo runs an entry's records last first and Redo first to last, outside any hold.
TEST_F(HoldTest, UndoRedoOrder) {
    EXPECT_FALSE(theHold.Undo());
    EXPECT_FALSE(theHold.Redo());

    theHold.Begin();
    for (const char* n : {"a", "b", "c"}) theHold.Put(new LogRecord(log, n));
    auto* probe = new LogRecord(log, "probe");
    bool restoring = false, holding = true;
    probe->onRestore = [&] {
        restoring = theHold.RestoreOrRedoing();
        holding = theHold.Holding();
    };
    theHold.Put(probe);
    theHold.Accept(L"abc");
    log.clear();

    theHold.Begin();
    EXPECT_FALSE(theHold.Undo());  // not while a hold is open
    theHold.Cancel();

    EXPECT_TRUE(theHold.Undo());
    EXPECT_EQ(log, (Log{"undo probe", "undo c", "undo b", "undo a"}));
    EXPECT_TRUE(restoring);
    EXPECT_FALSE(holding);
    EXPECT_FALSE(theHold.RestoreOrRedoing());
    EXPECT_EQ(theHold.NumUndoEntries(), 0);
    EXPECT_EQ(theHold.NumRedoEntries(), 1);

    log.clear();
    EXPECT_TRUE(theHold.Redo());
    EXPECT_EQ(log, (Log{"redo a", "redo b", "redo c", "redo probe"}));
    EXPECT_EQ(theHold.NumUndoEntries(), 1);
    EXPECT_EQ(theHold.NumRedoEntries(), 0);
}

// Undo and redo announce their start and end around the records they run,
// also when a record throws (the exception passes on); cancelling and
// restoring an open hold announce nothing.
TEST_F(HoldTest, UndoAndRedoAreAnnouncedAroundTheirRecords) {
    struct Announced {
        static void Proc(void* param, NotifyInfo* info) {
            const char* names[] = {"pre undo", "undone", "pre redo", "redone"};
            static_cast<Log*>(param)->push_back(names[info->intcode - NOTIFY_SCENE_PRE_UNDO]);
        }
    };
    const int codes[] = {NOTIFY_SCENE_PRE_UNDO, NOTIFY_SCENE_UNDO, NOTIFY_SCENE_PRE_REDO, NOTIFY_SCENE_REDO};
    for (int code : codes) RegisterNotification(&Announced::Proc, &log, code);
    theHold.Begin();
    for (const char* n : {"a", "b"}) theHold.Put(new LogRecord(log, n));
    theHold.Restore();
    theHold.Accept(L"ab");
    ASSERT_TRUE(theHold.Undo());
    ASSERT_TRUE(theHold.Redo());
    EXPECT_EQ(log, (Log{"undo b", "undo a", "end a", "end b", "pre undo", "undo b", "undo a", "undone", "pre redo",
                        "redo a", "redo b", "redone"}));

    log.clear();
    theHold.Begin();
    auto* throwing = new LogRecord(log, "c");
    throwing->onRestore = [] { throw std::runtime_error("undo"); };
    theHold.Put(throwing);
    theHold.Accept(L"c");
    EXPECT_THROW(theHold.Undo(), std::runtime_error);
    theHold.Begin();
    theHold.Put(new LogRecord(log, "d"));
    theHold.Cancel();
    EXPECT_EQ(log, (Log{"end c", "pre undo", "undo c", "undone", "undo d"}));
    for (int code : codes) UnRegisterNotification(&Announced::Proc, &log, code);
}

// A new entry discards what could be redone, deleting its records; Reset deletes everything.
TEST_F(HoldTest, NewEntryDiscardsRedo) {
    int deleted = 0;
    theHold.Begin();
    theHold.Put(new LogRecord(log, "first", &deleted));
    theHold.Accept(L"first");
    theHold.Undo();

    theHold.Begin();
    theHold.Put(new LogRecord(log, "second", &deleted));
    EXPECT_EQ(deleted, 0);
    theHold.Accept(L"second");
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(theHold.NumRedoEntries(), 0);
    EXPECT_FALSE(theHold.Redo());

    theHold.Begin();
    theHold.Put(new LogRecord(log, "open", &deleted));
    theHold.Suspend();
    theHold.Reset();
    EXPECT_EQ(deleted, 3);
    EXPECT_EQ(theHold.NumUndoEntries(), 0);
    EXPECT_FALSE(theHold.IsSuspended());
    EXPECT_FALSE(theHold.Holding());
}

// Cancel undoes the open records last first and discards them; an inner Cancel leaves them to the outer one.
TEST_F(HoldTest, CancelUndoesAndDiscards) {
    int deleted = 0;
    theHold.Begin();
    theHold.Put(new LogRecord(log, "a", &deleted));
    theHold.Begin();
    theHold.Put(new LogRecord(log, "b", &deleted));
    theHold.Cancel();
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(theHold.Holding());

    theHold.Cancel();
    EXPECT_EQ(log, (Log{"undo b", "undo a"}));
    EXPECT_EQ(deleted, 2);
    EXPECT_FALSE(theHold.Holding());
    EXPECT_EQ(theHold.NumUndoEntries(), 0);
    theHold.Cancel();  // nothing open: harmless
}

// Discard closes like Accept (the outermost only) but deletes the open
// records as they are: nothing undone, no entry, the redo entries kept.
TEST_F(HoldTest, DiscardKeepsNoEntry) {
    int deleted = 0;
    theHold.Begin();
    theHold.Put(new LogRecord(log, "undone"));  // outlives the test's counter
    theHold.Accept(L"undone");
    theHold.Undo();
    log.clear();

    theHold.Begin();
    theHold.Put(new LogRecord(log, "a", &deleted));
    theHold.Begin();
    theHold.Put(new LogRecord(log, "b", &deleted));
    theHold.Discard();
    EXPECT_TRUE(theHold.Holding());
    EXPECT_EQ(theHold.NumOpenRecords(), 2);

    theHold.Discard();
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(deleted, 2);
    EXPECT_FALSE(theHold.Holding());
    EXPECT_EQ(theHold.NumUndoEntries(), 0);
    EXPECT_EQ(theHold.NumRedoEntries(), 1);
    theHold.Discard();  // nothing open: harmless
    EXPECT_EQ(theHold.NumRedoEntries(), 1);
}

// Restore undoes the open records but keeps them and the hold open.
TEST_F(HoldTest, RestoreKeepsHoldOpen) {
    theHold.Begin();
    theHold.Put(new LogRecord(log, "a"));
    theHold.Put(new LogRecord(log, "b"));
    theHold.Restore();
    EXPECT_EQ(log, (Log{"undo b", "undo a"}));
    EXPECT_TRUE(theHold.Holding());
    EXPECT_EQ(theHold.NumOpenRecords(), 2);
    theHold.Accept(L"kept");
    EXPECT_EQ(theHold.NumUndoEntries(), 1);
}

// RestoreTo undoes and discards only the records after the first count,
// however far the count lies; what stays is accepted as before.
TEST_F(HoldTest, RestoreToKeepsTheFirstRecords) {
    struct Case {
        int count;
        Log undone;
        int left;
    } cases[] = {{1, {"undo c", "undo b"}, 1},
                 {3, {}, 3},
                 {7, {}, 3},
                 {0, {"undo c", "undo b", "undo a"}, 0},
                 {-2, {"undo c", "undo b", "undo a"}, 0}};
    // The count outlives the loop: a case's records stay in the history until the next Reset.
    int deleted = 0;
    for (const Case& c : cases) {
        theHold.Reset();
        log.clear();
        deleted = 0;
        theHold.Begin();
        for (const char* name : {"a", "b", "c"}) theHold.Put(new LogRecord(log, name, &deleted));
        theHold.RestoreTo(c.count);
        EXPECT_EQ(log, c.undone) << c.count;
        EXPECT_EQ(deleted, 3 - c.left) << c.count;
        EXPECT_TRUE(theHold.Holding());
        EXPECT_EQ(theHold.NumOpenRecords(), c.left);
        theHold.Put(new LogRecord(log, "d"));
        theHold.Accept(L"drag");
        EXPECT_EQ(theHold.UndoRecordCount(0), c.left + 1) << c.count;
    }
    theHold.Reset();
}

// ---- Undo of reference changes ---------------------------------------------------------

// Every host reference operation is undone back to the slots before it and redone to the slots after it.
TEST_F(HoldTest, ReferenceOperationsUndoAndRedo) {
    struct Case {
        const char* name;
        bool usesSpare;
        std::function<void(TestMaker&, TestMaker&, TestTarget*, TestTarget*, TestTarget*)> op;
    };
    const std::vector<Case> cases = {
        {"replace", true,
         [](TestMaker& m, TestMaker&, TestTarget*, TestTarget*, TestTarget* c) { m.ReplaceReference(0, c); }},
        {"replace keeping old", true,
         [](TestMaker& m, TestMaker&, TestTarget*, TestTarget*, TestTarget* c) { m.ReplaceReference(1, c, 0); }},
        {"make into empty slot", true,
         [](TestMaker& m, TestMaker&, TestTarget*, TestTarget*, TestTarget* c) { m.MakeRefByID(FOREVER, 2, c); }},
        {"delete", false,
         [](TestMaker& m, TestMaker&, TestTarget*, TestTarget*, TestTarget*) { m.DeleteReference(1); }},
        {"delete shared", false,
         [](TestMaker& m, TestMaker&, TestTarget*, TestTarget*, TestTarget*) { m.DeleteReference(0); }},
        {"delete all", false,
         [](TestMaker& m, TestMaker&, TestTarget*, TestTarget*, TestTarget*) { m.DeleteAllRefsFromMe(); }},
        {"transfer", true,
         [](TestMaker&, TestMaker&, TestTarget* a, TestTarget*, TestTarget* c) { c->TransferReferences(a, 1); }},
        {"several", true,
         [](TestMaker& m, TestMaker& o, TestTarget*, TestTarget* b, TestTarget* c) {
             m.ReplaceReference(2, b);
             o.ReplaceReference(0, c);
             m.DeleteReference(1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int gone = 0;
        {
            TestMaker maker(3), other(1);
            auto* a = new TestTarget(0, &gone);
            auto* b = new TestTarget(0, &gone);
            auto* spare = new TestTarget(0, &gone);
            maker.ReplaceReference(0, a);
            maker.ReplaceReference(1, b);
            other.ReplaceReference(0, a);
            auto slots = [&] {
                return std::vector<ReferenceTarget*>{maker.GetReference(0), maker.GetReference(1),
                                                     maker.GetReference(2), other.GetReference(0)};
            };
            const auto before = slots();

            theHold.Begin();
            c.op(maker, other, a, b, spare);
            theHold.Accept(L"op");
            const auto after = slots();
            EXPECT_NE(after, before);
            EXPECT_EQ(gone, 0);  // what was dropped is kept for the undo

            ASSERT_TRUE(theHold.Undo());
            EXPECT_EQ(slots(), before);
            EXPECT_EQ(a->NumDependentLinks(), 2);
            EXPECT_EQ(b->NumDependentLinks(), 1);
            ASSERT_TRUE(theHold.Redo());
            EXPECT_EQ(slots(), after);
            ASSERT_TRUE(theHold.Undo());
            EXPECT_EQ(slots(), before);
            EXPECT_FALSE(spare->HasDependents());

            theHold.Reset();
            if (!c.usesSpare) spare->DeleteThis();  // never referenced: still the test's
            EXPECT_EQ(gone, 1);
        }
        EXPECT_EQ(gone, 3);
    }
}

// A target dropped with delete intent lives while a record names it and goes when the record is discarded.
TEST_F(HoldTest, DroppedTargetGoesWithItsRecord) {
    enum Discard { kReset, kCancel, kNewEntryAfterUndo };
    for (Discard how : {kReset, kCancel, kNewEntryAfterUndo}) {
        SCOPED_TRACE(how);
        int gone = 0;
        TestMaker maker;
        auto* oldT = new TestTarget(0, &gone);
        auto* newT = new TestTarget(0, &gone);
        maker.ReplaceReference(0, oldT);

        theHold.Begin();
        maker.ReplaceReference(0, newT);
        EXPECT_EQ(gone, 0);
        if (how == kCancel) {
            theHold.Cancel();  // oldT back, newT dropped and its record gone
            EXPECT_EQ(maker.GetReference(0), oldT);
            EXPECT_EQ(gone, 1);
            continue;
        }
        theHold.Accept(L"replace");
        EXPECT_EQ(gone, 0);
        if (how == kReset) {
            theHold.Reset();
            EXPECT_EQ(maker.GetReference(0), newT);
            EXPECT_EQ(gone, 1);
            continue;
        }
        theHold.Undo();  // newT dropped, kept for the redo
        EXPECT_EQ(gone, 0);
        theHold.Begin();
        theHold.Put(new LogRecord(log, "next"));
        theHold.Accept(L"next");
        EXPECT_EQ(maker.GetReference(0), oldT);
        EXPECT_EQ(gone, 1);
    }
}

// A target replaced without delete intent stays the caller's through undo and redo: redoing the
// change does not drop it with delete intent, so discarding the record leaves it alive.
TEST_F(HoldTest, HandedBackTargetSurvivesRedo) {
    int gone = 0;
    TestMaker maker;
    auto* oldT = new TestTarget(0, &gone);
    auto* newT = new TestTarget(0, &gone);
    maker.ReplaceReference(0, oldT);

    theHold.Begin();
    maker.ReplaceReference(0, newT, 0);
    theHold.Accept(L"replace");
    ASSERT_TRUE(theHold.Undo());
    EXPECT_EQ(maker.GetReference(0), oldT);
    ASSERT_TRUE(theHold.Redo());
    EXPECT_EQ(maker.GetReference(0), newT);
    theHold.Reset();
    EXPECT_EQ(gone, 0);
    oldT->DeleteThis();  // the caller's, as the first call handed it back
    EXPECT_EQ(gone, 1);
}

// A maker that is itself a target is kept while a record of its own reference change names it.
TEST_F(HoldTest, MakerTargetKeptForUndo) {
    int gone = 0;
    TestMaker owner;
    auto* parent = new TestTarget(1, &gone);
    auto* child = new TestTarget(0, &gone);
    auto* other = new TestTarget(0, &gone);
    owner.ReplaceReference(0, parent);
    parent->ReplaceReference(0, child);

    theHold.Begin();
    parent->ReplaceReference(0, other);
    theHold.Accept(L"retarget");
    owner.DeleteReference(0);  // not recorded: parent would go at once but for the record
    EXPECT_EQ(gone, 0);

    EXPECT_TRUE(theHold.Undo());
    EXPECT_EQ(parent->GetReference(0), child);
    EXPECT_FALSE(other->HasDependents());
    theHold.Reset();
    EXPECT_EQ(gone, 3);
}

// Deleting a target while holding records nothing: it and what only it referred to go at once.
TEST_F(HoldTest, DeleteMeRecordsNothing) {
    int gone = 0;
    TestMaker owner;
    auto* parent = new TestTarget(1, &gone);
    auto* child = new TestTarget(0, &gone);
    owner.ReplaceReference(0, parent);
    parent->ReplaceReference(0, child);

    theHold.Begin();
    parent->DeleteMe();
    EXPECT_EQ(gone, 2);
    EXPECT_EQ(owner.GetReference(0), nullptr);
    EXPECT_EQ(theHold.NumOpenRecords(), 0);
    theHold.Accept(L"nothing");
    EXPECT_EQ(theHold.NumUndoEntries(), 0);
}

// A target deleted explicitly while a record names it is forgotten by the record: undo and redo leave its slot empty.
TEST_F(HoldTest, ExplicitlyDeletedTargetForgotten) {
    int gone = 0;
    TestMaker maker(2);
    auto* dropped = new TestTarget(0, &gone);
    auto* kept = new TestTarget(0, &gone);
    maker.ReplaceReference(0, dropped);

    theHold.Begin();
    maker.DeleteReference(0);
    maker.ReplaceReference(1, kept);
    theHold.Accept(L"change");
    dropped->DeleteMe();
    EXPECT_EQ(gone, 1);
    delete kept;  // plain delete of a referenced, recorded target
    EXPECT_EQ(gone, 2);
    EXPECT_EQ(maker.GetReference(1), nullptr);

    EXPECT_TRUE(theHold.Undo());
    EXPECT_EQ(maker.GetReference(0), nullptr);
    EXPECT_EQ(maker.GetReference(1), nullptr);
    EXPECT_TRUE(theHold.Redo());
    EXPECT_EQ(maker.GetReference(0), nullptr);
    EXPECT_EQ(maker.GetReference(1), nullptr);
}

// A maker destroyed while records name it is forgotten by them; what it dropped still goes with the records.
TEST_F(HoldTest, DestroyedMakerForgotten) {
    int gone = 0;
    auto* t = new TestTarget(0, &gone);
    auto* parent = new TestTarget(1, &gone);
    auto* child = new TestTarget(0, &gone);
    {
        TestMaker plain(1, &gone);
        theHold.Begin();
        plain.ReplaceReference(0, t);
        parent->ReplaceReference(0, child);
        theHold.Accept(L"refer");
    }
    EXPECT_EQ(gone, 1);  // the maker; t is kept for the record
    delete parent;
    EXPECT_EQ(gone, 2);

    EXPECT_TRUE(theHold.Undo());
    EXPECT_TRUE(theHold.Redo());
    EXPECT_FALSE(t->HasDependents());
    theHold.Reset();
    EXPECT_EQ(gone, 4);
}

// A record that owns a target and deletes it when it is discarded, as the
// record of a deleted scene node does.
class OwningRecord : public RestoreObj {
public:
    explicit OwningRecord(ReferenceTarget* target) : target_(target) { HoldPin(target_); }
    ~OwningRecord() override {
        ReferenceTarget* target = target_;
        HoldUnpin(target);
        if (target) target->DeleteMe();
    }
    void Restore(int) override {}
    void Redo() override {}
    void TargetDestroyed(ReferenceTarget* t) override {
        if (t == target_) target_ = nullptr;
    }

private:
    ReferenceTarget* target_;
};

// Discarding history in any state frees a target once, even when the record
// that deletes it goes before older records of the same entry, or of later
// entries, that still name it.
TEST_F(HoldTest, TargetDeletedWhileDiscardingIsForgottenByTheRest) {
    enum Discard { kReset, kUndoneThenReset, kUndoneRedoneThenReset, kUndoneThenNewEntry, kCancel };
    for (Discard discard : {kReset, kUndoneThenReset, kUndoneRedoneThenReset, kUndoneThenNewEntry, kCancel}) {
        SCOPED_TRACE(static_cast<int>(discard));
        theHold.Reset();
        int gone = 0;
        TestMaker maker(2);
        auto* target = new TestTarget(0, &gone);
        theHold.Begin();
        maker.ReplaceReference(0, target);  // a reference record pinning target
        theHold.Put(new OwningRecord(target));
        maker.ReplaceReference(1, target);  // one more, newer than the owner
        if (discard == kCancel) {
            theHold.Cancel();
            EXPECT_EQ(gone, 1);
            continue;
        }
        theHold.Accept(L"make");
        theHold.Begin();
        maker.DeleteReference(1);  // a later entry naming it too
        theHold.Accept(L"drop");
        if (discard != kReset) {
            ASSERT_TRUE(theHold.Undo());
            ASSERT_TRUE(theHold.Undo());
        }
        if (discard == kUndoneRedoneThenReset) {
            ASSERT_TRUE(theHold.Redo());
            ASSERT_TRUE(theHold.Redo());
        }
        if (discard == kUndoneThenNewEntry) {
            theHold.Begin();
            theHold.Put(new OwningRecord(nullptr));
            theHold.Accept(L"other");
            EXPECT_EQ(gone, 1);
        }
        theHold.Reset();
        EXPECT_EQ(gone, 1);
        EXPECT_EQ(maker.GetReference(0), nullptr);
        EXPECT_EQ(maker.GetReference(1), nullptr);
    }
}

// An allocation failure while recording a reference change leaves the reference as it was.
TEST_F(HoldTest, AllocationFailureChangesNothing) {
    int gone = 0;
    TestMaker maker;
    auto* oldT = new TestTarget(0, &gone);
    auto* newT = new TestTarget(0, &gone);
    maker.ReplaceReference(0, oldT);

    theHold.Begin();
    TavloHeap::FailNextAllocations(1);
    EXPECT_THROW(maker.ReplaceReference(0, newT), std::bad_alloc);
    TavloHeap::FailNextAllocations(0);
    EXPECT_EQ(maker.GetReference(0), oldT);
    EXPECT_EQ(oldT->Dependents(), std::vector<ReferenceMaker*>{&maker});
    EXPECT_FALSE(newT->HasDependents());
    EXPECT_EQ(theHold.NumOpenRecords(), 0);
    theHold.Cancel();
    EXPECT_EQ(maker.GetReference(0), oldT);
    EXPECT_EQ(gone, 0);
    newT->DeleteThis();
}

// ---- Failing records and the bound of undo levels ---------------------------------------

// A record that throws from Restore or Redo while told to, changing nothing.
class FailingRecord : public RestoreObj {
public:
    FailingRecord(std::vector<std::string>& log, std::string name, const bool& failUndo, const bool& failRedo)
        : log_(log), name_(std::move(name)), failUndo_(failUndo), failRedo_(failRedo) {}
    void Restore(int) override { Run("undo ", failUndo_); }
    void Redo() override { Run("redo ", failRedo_); }

private:
    void Run(const char* what, bool fail) {
        if (fail) throw std::bad_alloc();
        log_.push_back(what + name_);
    }
    std::vector<std::string>& log_;
    std::string name_;
    const bool& failUndo_;
    const bool& failRedo_;
};

// Undo, redo, restore and cancel happen whole or not at all: when a record throws, those already
// run are run back the other way, and the entry (or the open records) stay where they were.
TEST_F(HoldTest, FailingRecordRunsTheOthersBack) {
    struct Case {
        const char* name;
        std::function<void()> prepare;  // leaves the records a, b (failing), c where op finds them
        std::function<void()> op;
        Log ran;  // what op runs before b throws, and runs back
        int undoEntries, redoEntries, openRecords;
    };
    bool armed = false;
    auto put = [&] {
        theHold.Begin();
        theHold.Put(new LogRecord(log, "a"));
        theHold.Put(new FailingRecord(log, "b", armed, armed));
        theHold.Put(new LogRecord(log, "c"));
    };
    const Case cases[] = {
        {"undo",
         [&] {
             put();
             theHold.Accept(L"abc");
         },
         [] { theHold.Undo(); },
         {"undo c", "redo c"},
         1,
         0,
         0},
        {"redo",
         [&] {
             put();
             theHold.Accept(L"abc");
             theHold.Undo();
         },
         [] { theHold.Redo(); },
         {"redo a", "undo a"},
         0,
         1,
         0},
        {"restore", put, [] { theHold.Restore(); }, {"undo c", "redo c"}, 0, 0, 3},
        {"restore to 1", put, [] { theHold.RestoreTo(1); }, {"undo c", "redo c"}, 0, 0, 3},
        // A cancel that cannot take the edit back keeps it as an undo entry and closes the hold.
        {"cancel", put, [] { theHold.Cancel(); }, {"undo c", "redo c", "end a", "end c"}, 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        theHold.Reset();
        armed = false;
        c.prepare();
        log.clear();
        armed = true;
        EXPECT_THROW(c.op(), std::bad_alloc);
        armed = false;
        EXPECT_EQ(log, c.ran);
        EXPECT_FALSE(theHold.RestoreOrRedoing());
        EXPECT_EQ(theHold.Holding(), c.openRecords > 0);
        EXPECT_EQ(theHold.NumUndoEntries(), c.undoEntries);
        EXPECT_EQ(theHold.NumRedoEntries(), c.redoEntries);
        EXPECT_EQ(theHold.NumOpenRecords(), c.openRecords);
    }
    // Once the record works again, the entry kept undoes whole.
    log.clear();
    ASSERT_TRUE(theHold.Undo());
    EXPECT_EQ(log, (Log{"undo c", "undo b", "undo a"}));
}

// When running back fails as well, no entry describes the state any more: the history goes.
TEST_F(HoldTest, FailingToRunBackDiscardsTheHistory) {
    const bool never = false;
    bool failUndo = false, failRedo = false;
    int deleted = 0;
    theHold.Begin();
    theHold.Put(new LogRecord(log, "older", &deleted));
    theHold.Accept(L"older");
    theHold.Begin();
    theHold.Put(new FailingRecord(log, "a", failUndo, never));
    theHold.Put(new LogRecord(log, "b", &deleted));
    theHold.Put(new FailingRecord(log, "c", never, failRedo));
    theHold.Accept(L"abc");
    ASSERT_TRUE(theHold.Undo());
    log.clear();
    failUndo = failRedo = true;  // c fails to redo, then a fails to be undone again
    EXPECT_THROW(theHold.Redo(), std::bad_alloc);
    EXPECT_EQ(log, (Log{"redo a", "redo b", "undo b"}));
    EXPECT_EQ(theHold.NumUndoEntries(), 0);
    EXPECT_EQ(theHold.NumRedoEntries(), 0);
    EXPECT_EQ(deleted, 2);
    EXPECT_FALSE(theHold.RestoreOrRedoing());
}

// The hold keeps at most its bound of entries, undo and redo together: the oldest undo entries go
// first, then the redo entries farthest from now, each record deleted as any discarded record is.
TEST_F(HoldTest, BoundDiscardsTheOldestEntriesFirst) {
    EXPECT_EQ(theHold.MaxLevels(), Hold::kDefaultMaxLevels);
    int deleted = 0;
    auto entry = [&](const char* name) {
        theHold.Begin();
        theHold.Put(new LogRecord(log, name, &deleted));
        const std::wstring wide(name, name + std::char_traits<char>::length(name));
        theHold.Accept(wide.c_str());
    };
    auto names = [] {
        std::vector<std::wstring> n;
        for (int i = 0; i < theHold.NumUndoEntries(); ++i) n.push_back(theHold.UndoName(i).data());
        return n;
    };
    theHold.SetMaxLevels(3);
    for (const char* n : {"1", "2", "3", "4", "5"}) entry(n);
    EXPECT_EQ(names(), (std::vector<std::wstring>{L"5", L"4", L"3"}));
    EXPECT_EQ(deleted, 2);

    // Two to redo, one to undo; lowering the bound takes the undo entry, then the far redo one.
    ASSERT_TRUE(theHold.Undo());
    ASSERT_TRUE(theHold.Undo());
    theHold.SetMaxLevels(1);
    EXPECT_EQ(theHold.NumUndoEntries(), 0);
    ASSERT_EQ(theHold.NumRedoEntries(), 1);
    log.clear();
    ASSERT_TRUE(theHold.Redo());
    EXPECT_EQ(log, Log{"redo 4"});
    EXPECT_EQ(deleted, 4);

    // No levels: an edit keeps no entry, and its records go at once.
    theHold.SetMaxLevels(-1);
    EXPECT_EQ(theHold.MaxLevels(), 0);
    EXPECT_EQ(deleted, 5);
    entry("6");
    EXPECT_EQ(theHold.NumUndoEntries(), 0);
    EXPECT_EQ(deleted, 6);
    theHold.SetMaxLevels(Hold::kDefaultMaxLevels);
}

// A target kept alive only by a record goes when the bound discards the record's entry.
TEST_F(HoldTest, BoundFreesWhatDiscardedRecordsKept) {
    int gone = 0;
    TestMaker maker;
    auto* dropped = new TestTarget(0, &gone);
    maker.ReplaceReference(0, dropped);
    theHold.SetMaxLevels(2);
    theHold.Begin();
    maker.ReplaceReference(0, nullptr);  // the record keeps dropped for the undo
    theHold.Accept(L"drop");
    EXPECT_EQ(gone, 0);
    for (const char* n : {"a", "b"}) {
        theHold.Begin();
        theHold.Put(new LogRecord(log, n));
        theHold.Accept(L"later");
    }
    EXPECT_EQ(gone, 1);
    EXPECT_EQ(theHold.NumUndoEntries(), 2);
    theHold.SetMaxLevels(Hold::kDefaultMaxLevels);
}

}  // namespace
