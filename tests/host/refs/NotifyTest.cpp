// Broadcast notifications: registration by code, and functions that
// unregister themselves while a broadcast runs.
#include "host/refs/Notify.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
// Checks which functions a broadcast calls, and in what order, by having them append numbers to
// this shared list for comparison with an expected sequence. The fixture empties only the list,
// not the registrations. Each test therefore has to see its own registrations removed before it
// returns, as their params point at its local variables.
std::vector<int> calls;

// Packs param and code into one number, so a single comparison checks both: param 2 with code 10
// gives 210.
void Record(void* param, NotifyInfo* info) { calls.push_back(*static_cast<int*>(param) * 100 + info->intcode); }

void Once(void* param, NotifyInfo* info) {
    Record(param, info);
    // The match includes param, so removing the entry for a leaves the one for b to run in the
    // same broadcast.
    UnRegisterNotification(Once, param, info->intcode);
}

class BroadcastNotifyTest : public ::testing::Test {
protected:
    void SetUp() override { calls.clear(); }
};
}  // namespace

TEST_F(BroadcastNotifyTest, BroadcastReachesTheRegisteredCodeInOrder) {
    int a = 1, b = 2;
    EXPECT_TRUE(RegisterNotification(Record, &a, NOTIFY_FILE_POST_OPEN));
    EXPECT_TRUE(RegisterNotification(Record, &b, NOTIFY_FILE_POST_OPEN));
    EXPECT_TRUE(RegisterNotification(Record, &a, NOTIFY_FILE_POST_OPEN));  // already there
    EXPECT_TRUE(RegisterNotification(Record, &b, NOTIFY_POST_IMPORT));
    EXPECT_FALSE(RegisterNotification(nullptr, &a, NOTIFY_POST_IMPORT));
    // Three successful calls leave two entries, since the repeat reports success without adding
    // one.
    EXPECT_EQ(NumNotificationsRegistered(NOTIFY_FILE_POST_OPEN), 2);
    BroadcastNotification(NOTIFY_FILE_POST_OPEN);
    EXPECT_EQ(calls, (std::vector<int>{110, 210}));
    EXPECT_TRUE(UnRegisterNotification(Record, &a, NOTIFY_FILE_POST_OPEN));
    EXPECT_FALSE(UnRegisterNotification(Record, &a, NOTIFY_FILE_POST_OPEN));
    EXPECT_TRUE(UnRegisterNotification(Record, &b, NOTIFY_FILE_POST_OPEN));
    EXPECT_TRUE(UnRegisterNotification(Record, &b, NOTIFY_POST_IMPORT));
    EXPECT_EQ(NumNotificationsRegistered(NOTIFY_FILE_POST_OPEN), 0);
}

// A function that unregisters itself runs once; one unregistered by an
// earlier function is not called.
TEST_F(BroadcastNotifyTest, UnregisteringDuringABroadcast) {
    int a = 1, b = 2;
    RegisterNotification(Once, &a, NOTIFY_FILE_POST_MERGE);
    RegisterNotification(Once, &b, NOTIFY_FILE_POST_MERGE);
    BroadcastNotification(NOTIFY_FILE_POST_MERGE);
    // Finds no entries left, so calls keeps its two values.
    BroadcastNotification(NOTIFY_FILE_POST_MERGE);
    EXPECT_EQ(calls, (std::vector<int>{115, 215}));
    EXPECT_EQ(NumNotificationsRegistered(NOTIFY_FILE_POST_MERGE), 0);

    struct Dropper {
        static void Proc(void* param, NotifyInfo*) {
            UnRegisterNotification(Record, param, NOTIFY_POST_IMPORT);
            UnRegisterNotification(Proc, param, NOTIFY_POST_IMPORT);
        }
    };
    calls.clear();
    // Must be registered before Record, so that it runs first and removes Record before its turn
    // comes.
    RegisterNotification(Dropper::Proc, &b, NOTIFY_POST_IMPORT);
    RegisterNotification(Record, &b, NOTIFY_POST_IMPORT);
    BroadcastNotification(NOTIFY_POST_IMPORT);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(NumNotificationsRegistered(NOTIFY_POST_IMPORT), 0);
}
