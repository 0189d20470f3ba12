// Small concrete makers and targets for the host tests: numbered slots, a log
// of the messages received, a chosen reply, and a destruction counter.
#pragma once

#include "host/foundation/HeapOperators.h"
#include "host/refs/Hold.h"
#include "host/refs/Reference.h"
#include "host/refs/RemapDir.h"

#include <cstddef>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

namespace hosttest {

// A fixture that starts and ends with an empty hold and fails a test that
// leaves host objects behind.
class LeakCheckedTest : public ::testing::Test {
protected:
    void SetUp() override {
        theHold.Reset();
        blocks = TavloHeap::LiveBlocks();
    }
    void TearDown() override {
        theHold.Reset();
        EXPECT_EQ(TavloHeap::LiveBlocks(), blocks) << "host objects left behind";
    }
    long blocks = 0;
};

struct Received {
    ReferenceTarget* from;
    RefMessage message;
    PartID part;
};

// Slots and message handling shared by TestMaker and TestTarget.
template <class Base>
class Slots : public Base {
public:
    Slots(int slots, bool growable) : slots_(static_cast<std::size_t>(slots > 0 ? slots : 0)), growable_(growable) {}

    int NumRefs() override { return static_cast<int>(slots_.size()); }
    ReferenceTarget* GetReference(int i) override {
        return i >= 0 && i < NumRefs() ? slots_[static_cast<std::size_t>(i)] : nullptr;
    }

    RefResult NotifyRefChanged(const Interval&, RefTargetHandle from, PartID& part, RefMessage message, BOOL) override {
        received.push_back({from, message, part});
        if (message == REFMSG_TARGET_DELETED && dropOnDelete) {
            for (int i = 0; i < NumRefs(); ++i)
                if (GetReference(i) == from) this->DeleteReference(i);
        }
        if (onNotify) onNotify(from, part, message);
        return reply;
    }

    int Count(RefMessage message) const {
        int n = 0;
        for (const Received& r : received) n += r.message == message ? 1 : 0;
        return n;
    }

    std::vector<Received> received;
    RefResult reply = REF_SUCCEED;
    bool dropOnDelete = false;  // answer REFMSG_TARGET_DELETED by dropping the reference
    std::function<void(ReferenceTarget*, PartID&, RefMessage)> onNotify;

protected:
    // A growable maker takes any slot, a fixed one ignores slots it lacks.
    void SetReference(int i, RefTargetHandle target) override {
        if (i < 0) return;
        if (i >= NumRefs()) {
            if (!growable_) return;
            slots_.resize(static_cast<std::size_t>(i) + 1, nullptr);
        }
        slots_[static_cast<std::size_t>(i)] = target;
    }

private:
    std::vector<ReferenceTarget*> slots_;
    bool growable_;
};

// A maker that is not a target.
class TestMaker : public Slots<ReferenceMaker> {
public:
    explicit TestMaker(int slots = 1, int* destroyed = nullptr, bool growable = false)
        : Slots(slots, growable), destroyed_(destroyed) {}
    ~TestMaker() override {
        if (destroyed_) ++*destroyed_;
    }

private:
    int* destroyed_;
};

class TestTarget : public Slots<ReferenceTarget> {
public:
    explicit TestTarget(int slots = 0, int* destroyed = nullptr, SClass_ID sclass = REF_TARGET_CLASS_ID)
        : Slots(slots, false), destroyed_(destroyed), sclass_(sclass) {}
    ~TestTarget() override {
        if (destroyed_) ++*destroyed_;
    }

    SClass_ID SuperClassID() override { return sclass_; }
    int NestingLevel() override { return level; }

    ReferenceTarget* Clone(RemapDir& remap) override {
        if (!cloneable) return nullptr;
        auto* c = new TestTarget(NumRefs(), destroyed_, sclass_);
        c->tag = tag;
        // Registered before the references are cloned, so a pointer patched
        // from below finds it.
        BaseClone(this, c, remap);
        for (int i = 0; i < NumRefs(); ++i) c->ReplaceReference(i, remap.CloneRef(GetReference(i)));
        c->peer = peer;
        if (peer) remap.PatchPointer(&c->peer, peer);
        return c;
    }

    int tag = 0;
    int level = 0;  // its nesting level: 1 stands for an object
    bool cloneable = true;
    ReferenceTarget* peer = nullptr;  // a plain pointer, not a reference; patched in clones

private:
    int* destroyed_;
    SClass_ID sclass_;
};

}  // namespace hosttest
