#include "host/app/CommandMode.h"
#include "host/app/IObjParam.h"
#include "host/app/TransformSettings.h"

#include "support/PlainMode.h"

#include <gtest/gtest.h>

namespace {

struct Tool : modetest::PlainMode {
    explicit Tool(int i) : id(i) {}
    int ID() override { return id; }
    int id;
};

class TransformSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ip->SetStdCommandMode(CID_OBJMOVE);
        ip->SetSubObjectLevel(0);
        // Kind k remembers 10 + k (object level) and 20 + k (sub-object level).
        for (int k = 0; k < kTransformKinds; ++k)
            for (bool sub : {false, true}) {
                settings->SetRefCoordSys(sub, k, (sub ? 20 : 10) + k);
                settings->SetCentre(sub, k, (sub ? 40 : 30) + k);
            }
    }
    void TearDown() override {
        ip->SetStdCommandMode(CID_OBJMOVE);
        ip->SetSubObjectLevel(0);
        ip->SetCentreShared(false);
        while (ip->AreTransformSettingsLocked()) ip->UnlockTransformSettings();
    }
    IObjParam* ip = GetEditingInterface();
    TransformSettings* settings = static_cast<TransformSettings*>(ip->GetInterface(I_TRANSFORM_SETTINGS));
};

// The editing interface hands the settings out for their id only; kinds
// outside the table read 0 and are not written.
TEST_F(TransformSettingsTest, SettingsPerKindAndLevel) {
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(ip->GetInterface(I_TRANSFORM_SETTINGS + 1), nullptr);
    EXPECT_EQ(settings->GetRefCoordSys(false, 1), 11);
    EXPECT_EQ(settings->GetRefCoordSys(true, 1), 21);
    settings->SetAxisConstraint(true, 3, AXIS_Z);
    EXPECT_EQ(settings->GetAxisConstraint(true, 3), AXIS_Z);
    EXPECT_EQ(settings->GetCentre(true, 2), 42);
    settings->SetCentre(true, 3, 99);  // squash keeps no centre
    EXPECT_EQ(settings->GetCentre(true, 3), 0);
    settings->SetRefCoordSys(false, 4, 99);
    settings->SetRefCoordSys(false, -1, 99);
    EXPECT_EQ(settings->GetRefCoordSys(false, 4), 0);
    EXPECT_EQ(settings->GetRefCoordSys(false, -1), 0);
}

// Commit makes the current tool's settings current at the current level,
// unless locked; with one centre for all kinds the centre stays.
TEST_F(TransformSettingsTest, CommitFollowsTheCurrentTool) {
    struct Case {
        int tool, level;
        int coordSys, centre;
    } cases[] = {{CID_OBJMOVE, 0, 10, 30}, {CID_OBJROTATE, 0, 11, 31}, {8, 1, 21, 41}, {10, 1, 22, 42}};
    for (const Case& c : cases) {
        Tool tool(c.tool);
        ip->PushCommandMode(&tool);
        ip->SetSubObjectLevel(c.level);
        settings->Commit();
        EXPECT_EQ(ip->GetRefCoordSys(), c.coordSys) << c.tool;
        EXPECT_EQ(ip->GetPivotMode(), c.centre) << c.tool;
        ip->DeleteMode(&tool);
    }
    Tool select(12);  // transforms nothing
    ip->PushCommandMode(&select);
    settings->Commit();
    EXPECT_EQ(ip->GetRefCoordSys(), 22);
    ip->DeleteMode(&select);

    ip->LockTransformSettings();
    ip->LockTransformSettings();
    ip->UnlockTransformSettings();
    settings->Commit();
    EXPECT_EQ(ip->GetRefCoordSys(), 22);
    ip->UnlockTransformSettings();
    ip->UnlockTransformSettings();  // unmatched: nothing
    EXPECT_FALSE(ip->AreTransformSettingsLocked());
    ip->SetCentreShared(true);
    ip->SetPivotMode(7);
    settings->Commit();  // the standard move tool at level 1
    EXPECT_EQ(ip->GetRefCoordSys(), 20);
    EXPECT_EQ(ip->GetPivotMode(), 7);
}

}  // namespace
