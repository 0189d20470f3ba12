/*
 * Backs the composite tests with objects that report to a caller's tally, a time-driven controller
 * and a helper that fills columns. A clone shares its original's tally, which must outlive both.
 */
#include "support/CompositeFixtures.h"

#include "host/refs/RemapDir.h"

TestObject::~TestObject() {
    // Done here because the virtual slot accessors no longer reach this class once its destructor
    // has finished.
    DeleteAllRefsFromMe();
    if (tally_) ++tally_->destroyed;
}

void TestObject::FreeCaches() {
    if (tally_) ++tally_->freeCaches;
}

ReferenceTarget* TestObject::Clone(RemapDir& remap) {
    auto* clone = new TestObject(tally_);
    if (inner_) clone->ReplaceReference(0, remap.CloneRef(inner_));
    // Copied as a plain pointer, not remapped: the clone answers the original's base object.
    clone->base_ = base_;
    BaseClone(this, clone, remap);
    if (tally_) ++tally_->clones;
    return clone;
}

void RampControl::GetValue(TimeValue t, void* val, Interval& valid, GetSetMethod method) {
    if (!val) return;
    Matrix3& m = *static_cast<Matrix3*>(val);
    const Matrix3 value = TransMatrix(Point3(static_cast<float>(t), 0.0f, 0.0f));
    m = method == CTRL_RELATIVE ? value * m : value;
    valid &= Interval(t, t);
}

ReferenceTarget* RampControl::Clone(RemapDir& remap) {
    auto* clone = new RampControl();
    BaseClone(this, clone, remap);
    return clone;
}

int AddComponent(SimpleComposite& composite, Object* object, Control* control, const wchar_t* name) {
    const int i = composite.NumRefCols();
    // This call can itself add the column, so i is read first. With two columns, i is 2 and the
    // slots are 5 and 6.
    composite.ReplaceReference(1 + 2 * i, object);
    composite.ReplaceReference(2 + 2 * i, control);
    if (name) composite.SetOpName(i, name);
    return i;
}

void PrintTo(const WStr& s, std::ostream* os) {
    *os << '"';
    for (wchar_t c : s.str()) *os << (c < 128 ? static_cast<char>(c) : '?');
    *os << '"';
}

void CompositeTest::SetUp() {
    TavloHeap::FailNextAllocations(0);
    theHold.Reset();
}

void CompositeTest::TearDown() {
    TavloHeap::FailNextAllocations(0);
    theHold.Reset();
}
