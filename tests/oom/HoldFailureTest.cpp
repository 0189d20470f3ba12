// The hold with each allocation failing in turn: a Put that cannot keep its
// record deletes it, and Accept, once the records are in, always makes the
// entry.
#include "oom/FailingAllocator.h"

#include "host/refs/Hold.h"

#include <gtest/gtest.h>

#include <string>

namespace fa = failing_allocator;

namespace {

int liveRecords = 0;

class CountedRecord : public RestoreObj {
public:
    CountedRecord() { ++liveRecords; }
    ~CountedRecord() override { --liveRecords; }
    void Restore(int) override {}
    void Redo() override {}
};

}  // namespace

TEST(HoldFailure, AcceptNeverFailsOncePutHasKeptTheRecords) {
    // Longer than the room an entry keeps for its name.
    const wchar_t* const name = L"An edit whose name is longer than the room kept for most names, by far";
    bool accepting = false;
    SCOPED_TRACE("five records");
    long total = fa::RunEveryFailure({
        [&] {
            theHold.Reset();
            // An older entry, so that the history already has room of its own.
            theHold.Begin();
            theHold.Put(new CountedRecord());
            theHold.Accept(L"older");
            accepting = false;
        },
        [&] {
            theHold.Begin();
            for (int i = 0; i < 5; ++i) theHold.Put(new CountedRecord());
            accepting = true;
            theHold.Accept(name);
        },
        [&](long k, bool threw) {
            SCOPED_TRACE(k);
            EXPECT_FALSE(threw && accepting) << "Accept threw";
            // Every record is the hold's: none lost, none leaked.
            int kept = theHold.NumOpenRecords();
            for (int e = 0; e < theHold.NumUndoEntries(); ++e) kept += theHold.UndoRecordCount(e);
            EXPECT_EQ(kept, liveRecords);
            if (threw) {
                EXPECT_TRUE(theHold.Holding());
                theHold.Cancel();
                EXPECT_EQ(theHold.NumUndoEntries(), 1);
            } else {
                ASSERT_EQ(theHold.NumUndoEntries(), 2);
                EXPECT_EQ(theHold.UndoRecordCount(0), 5);
                // The whole name, or as much as the room kept had.
                const std::wstring given = theHold.UndoName(0).data();
                EXPECT_EQ(std::wstring(name).compare(0, given.size(), given), 0);
                EXPECT_GT(given.size(), 0u);
            }
        },
        [&] { theHold.Reset(); },
    });
    EXPECT_GT(total, 5);
    EXPECT_EQ(liveRecords, 0);
}
