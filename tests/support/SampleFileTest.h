// SampleFileTest: a fixture for the tests that save and load the sample
// classes. Each test starts with the classes registered and an empty hold,
// and ends any file operation it left open, so that the next test does not
// start inside a load.
#pragma once

#include "host/refs/Hold.h"
#include "host/refs/Notify.h"
#include "support/SceneSamples.h"

#include <gtest/gtest.h>

namespace samples {

class SampleFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterSampleClasses();
        theHold.Reset();
    }
    void TearDown() override {
        if (SampleComposite::LoadInProgress()) BroadcastNotification(NOTIFY_FILE_POST_OPEN);
        theHold.Reset();
    }
};

}  // namespace samples
