// What the editing scenarios of the failing-allocator program share: a scene
// with one composite of many components, a dump of the composite to compare
// before and after, and the checks that the hold is closed and that the scene
// is still usable (it saves, loads back, and undo all gives the first state).
#pragma once

#include "oom/FailingAllocator.h"
#include "support/SceneSamples.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace oomedit {

struct ColumnDump {
    const void* object = nullptr;
    const void* control = nullptr;
    std::string objectClass;  // the object's class name
    bool named = false;
    std::wstring name;
    bool selected = false;
    bool hidden = false;
    float tm[12] = {};  // the controller's value at time 0
    bool operator==(const ColumnDump& o) const;
};

struct CompositeDump {
    std::vector<ColumnDump> columns;
    int names = 0;  // entries of the name table
    int mtlID = 0;
    bool operator==(const CompositeDump& o) const {
        return columns == o.columns && names == o.names && mtlID == o.mtlID;
    }
    bool operator!=(const CompositeDump& o) const { return !(*this == o); }
};
std::ostream& operator<<(std::ostream& os, const CompositeDump& d);

CompositeDump Dump(samples::SampleComposite& block);

// RunEveryFailure after one run of the whole scenario, so that what the
// program makes once (caches of the host, the test framework's own) is not
// taken for a leak of the first run. With TC_OOM_ONLY_K=k in the
// environment, runs only the failure of allocation k, for a debugger.
long RunWarm(const failing_allocator::Scenario& s);

// Resets the hold, the scene and the editing state around every test.
class OomEditTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A scene with one node showing a composite of count components (every
    // selectEvery-th selected, every eleventh hidden), the hold empty; make
    // gives component i's object (a sample object when null). The composite
    // is composite when given.
    void Build(int count, Object* (*make)(int) = nullptr, int selectEvery = 7,
               samples::SampleComposite* composite = nullptr);
    // Frees what Build made and what the scenario left in the hold.
    void TearDownScene();
    // The hold neither open nor suspended.
    static void ExpectHoldClosed(long k);
    // The scene saves and reloads to the same bytes, and undo all gives
    // back first. Discards the undo history (the load ends it).
    void ExpectUsable(long k, const CompositeDump& first);
    // The scene saves and loads back.
    static void ExpectLoads(long k);

    samples::SampleComposite* block = nullptr;
};

}  // namespace oomedit
