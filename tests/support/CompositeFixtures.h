// Shared helpers for the composite tests: objects and controllers that count
// what happens to them, a composite whose protected state tests may touch,
// and a fixture that leaves the host clean after every test.
#pragma once

#include "host/foundation/HeapOperators.h"
#include "host/objects/Object.h"
#include "host/refs/Hold.h"
#include "host/scene/Control.h"
#include "simplecomposite/SimpleComposite.h"

#include <gtest/gtest.h>

#include <ostream>

// What happened to a family of TestObjects (an original and its clones).
struct Tally {
    int destroyed = 0;
    int freeCaches = 0;
    int clones = 0;
};

// A geometry object with one reference slot (inner). It reports its
// destruction, FreeCaches calls and clones to its tally, and can stand in
// for a pipeline whose base object is another object (base, not referenced).
class TestObject : public GeomObject {
public:
    explicit TestObject(Tally* tally = nullptr) : tally_(tally) {}
    ~TestObject() override;

    int NumRefs() override { return 1; }
    ReferenceTarget* GetReference(int i) override { return i == 0 ? inner_ : nullptr; }
    void FreeCaches() override;
    Object* FindBaseObject() override { return base_ ? base_ : this; }
    ReferenceTarget* Clone(RemapDir& remap) override;

    // Makes the object refer to target through the host (its slot 0).
    void Refer(ReferenceTarget* target) { ReplaceReference(0, target); }
    ReferenceTarget* Inner() const { return inner_; }
    void SetBase(Object* base) { base_ = base; }

protected:
    void SetReference(int i, RefTargetHandle target) override {
        if (i == 0) inner_ = target;
    }

private:
    Tally* tally_;
    ReferenceTarget* inner_ = nullptr;
    Object* base_ = nullptr;
};

// A transform controller whose value moves with time: at time t it is a
// translation by (t, 0, 0), valid only at t.
class RampControl : public Control {
public:
    void GetValue(TimeValue t, void* val, Interval& valid, GetSetMethod method = CTRL_ABSOLUTE) override;
    void SetValue(TimeValue, void*, int = 1, GetSetMethod = CTRL_ABSOLUTE) override {}
    ReferenceTarget* Clone(RemapDir& remap) override;
};

// A composite that exposes its protected component state to tests.
class ExposedComposite : public SimpleComposite {
public:
    using SimpleComposite::assignedMtlID;
    using SimpleComposite::componentNames;
    using SimpleComposite::hiddenBits;
    using SimpleComposite::selBits;

    // The material id of any SimpleComposite (a clone is a plain one).
    static MtlID MtlIdOf(SimpleComposite& c) { return c.*(&ExposedComposite::assignedMtlID); }
};

// Adds a component as the next column through the host's flat reference
// index (object 1 + 2i, controller 2 + 2i) and names it when name is given.
// Answers the new component's number. The composite then owns both targets.
int AddComponent(SimpleComposite& composite, Object* object, Control* control, const wchar_t* name = nullptr);

// Prints a WStr readably in test failure messages.
void PrintTo(const WStr& s, std::ostream* os);

// Resets the undo hold and the heap's failure switch before and after each test.
class CompositeTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
};
