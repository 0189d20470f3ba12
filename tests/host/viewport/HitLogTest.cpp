/*
 * Checks how hits are logged during hit testing: they stay in logging order, the closest can be
 * found, and the data attached to them is deleted with them. The tests drive a HitLog directly,
 * except the last, which reaches one through ViewExp and its sub-object hit list.
 */
#include "host/objects/ModContext.h"
#include "host/scene/INode.h"
#include "host/viewport/HitData.h"
#include "host/viewport/HitLog.h"
#include "host/viewport/ViewExp.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Adds one to the caller's counter on destruction, so the counter must outlive every log that owns
// such an object.
class CountedHitData : public HitData {
public:
    explicit CountedHitData(int& deleted) : deleted_(deleted) {}
    ~CountedHitData() override { ++deleted_; }

private:
    int& deleted_;
};

TEST(HitLogTest, KeepsHitsInOrderAndFindsTheClosest) {
    HitLog log;
    ModContext mc;
    INode nodes[3];
    EXPECT_EQ(log.ClosestHit(), nullptr);
    EXPECT_EQ(log.First(), nullptr);

    // The third argument is the distance and the fourth the hit info: of 7, 3 and 3 the closest is
    // the second record, info 11.
    log.LogHit(&nodes[0], &mc, 7, 10);
    log.LogHit(&nodes[1], nullptr, 3, 11);
    log.LogHit(&nodes[2], nullptr, 3, 12);  // as close as the second: the earlier wins
    ASSERT_EQ(log.Count(), 3);
    EXPECT_EQ(log.First()->hitInfo, 10u);
    EXPECT_EQ(log.First()->modContext, &mc);
    EXPECT_EQ(log.Get(2)->nodeRef, &nodes[2]);
    EXPECT_EQ(log.Get(3), nullptr);
    EXPECT_EQ(log.Get(-1), nullptr);
    EXPECT_EQ(log.ClosestHit()->hitInfo, 11u);
}

// The records of a log are linked in logging order; clearing and logging
// again starts a new list.
TEST(HitLogTest, RecordsWalkInLoggingOrder) {
    HitLog log;
    for (ULONG info : {4u, 9u, 2u}) log.LogHit(nullptr, nullptr, 1, info);
    std::vector<ULONG> walked;
    for (HitRecord* hit = log.First(); hit; hit = hit->Next()) walked.push_back(hit->hitInfo);
    EXPECT_EQ(walked, (std::vector<ULONG>{4u, 9u, 2u}));
    log.ClearHitList();
    log.LogHit(nullptr, nullptr, 1, 5);
    EXPECT_EQ(log.First()->Next(), nullptr);
}

TEST(HitLogTest, OwnsTheHitData) {
    int deleted = 0;
    {
        HitLog log;
        log.LogHit(nullptr, nullptr, 0, 1, new CountedHitData(deleted));
        log.LogHit(nullptr, nullptr, 0, 2, new CountedHitData(deleted));
        EXPECT_NE(log.Get(1)->hitData, nullptr);
        log.ClearHitList();
        EXPECT_EQ(deleted, 2);
        EXPECT_EQ(log.Count(), 0);
        // Left in the log, so the count reaches 3 only if the log's destructor deletes it.
        log.LogHit(nullptr, nullptr, 0, 3, new CountedHitData(deleted));
    }
    EXPECT_EQ(deleted, 3);
}

TEST(HitLogTest, TheViewportLogsSubObjectHits) {
    ViewExp vpt(320, 200);
    INode a, b;
    EXPECT_EQ(vpt.getGW()->getWinSizeX(), 320);
    vpt.LogHit(&a, nullptr, 5, 42);
    // Logged later but nearer, 1 against 5, so b is the closest.
    vpt.LogHit(&b, nullptr, 1, 43);
    EXPECT_EQ(vpt.GetSubObjHitList().Count(), 2);
    EXPECT_EQ(vpt.GetClosestHit()->nodeRef, &b);
    vpt.ClearSubObjHitList();
    EXPECT_EQ(vpt.GetSubObjHitList().Count(), 0);
    EXPECT_EQ(vpt.GetClosestHit(), nullptr);
}

}  // namespace
