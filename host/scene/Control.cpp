#include "host/scene/Control.h"

#include "host/refs/Hold.h"
#include "host/refs/Reference.h"
#include "host/refs/RemapDir.h"
#include "host/refs/ValueRestore.h"
#include "host/scene/SetXFormPacket.h"

#include <cstring>
#include <vector>

// Defined here as well, so that the DLL exports it: a plug-in that binds
// it by reference (std::min, a test's EXPECT_EQ) imports it on Windows.
constexpr std::size_t FixedMatrix3Control::kStoredValueSize;

SClass_ID Control::SuperClassID() { return CTRL_MATRIX3_CLASS_ID; }

RefResult Control::NotifyRefChanged(const Interval&, RefTargetHandle, PartID&, RefMessage, BOOL) { return REF_SUCCEED; }

BOOL Control::ChangeParents(TimeValue, const Matrix3&, const Matrix3&, const Matrix3&) { return 0; }

Class_ID FixedMatrix3Control::ClassID() { return fixedMatrix3ControlClassID; }

void FixedMatrix3Control::GetClassName(WStr& s) const { s = L"Fixed Transform"; }

void FixedMatrix3Control::GetValue(TimeValue, void* val, Interval& valid, GetSetMethod method) {
    if (!val) return;
    Matrix3& m = *static_cast<Matrix3*>(val);
    // The matrix passed in is read only for the relative form; for the absolute form its old
    // content does not matter.
    m = method == CTRL_RELATIVE ? tm_ * m : tm_;
    valid &= FOREVER;
}

void FixedMatrix3Control::SetValue(TimeValue, void* val, int, GetSetMethod) {
    if (!val) return;
    ChangeValue(static_cast<const SetXFormPacket*>(val)->Apply(tm_));
}

// Out of line: inlined into a loader's loop, the copies were compiled to
// string moves, slow for 48 bytes.
void FixedMatrix3Control::SetLoadedValue(const Matrix3& tm) { tm_ = tm; }

void FixedMatrix3Control::SetLoadedValue(const unsigned char* stored) {
    float f[12];
    // Copied as bytes because stored need not be aligned for float. Row 0 then takes floats 0 to
    // 2, row 3 floats 9 to 11.
    std::memcpy(f, stored, sizeof f);
    for (int r = 0; r < 4; ++r) tm_.SetRow(r, Point3(f[r * 3], f[r * 3 + 1], f[r * 3 + 2]));
}

void FixedMatrix3Control::ChangeValue(const Matrix3& tm) {
    // The record copies the old value out of tm_, so it must be made before RestoreValue
    // overwrites it.
    if (theHold.Holding()) theHold.Put(new ValueRestore<FixedMatrix3Control, Matrix3>(this, tm_, tm));
    RestoreValue(tm);
}

void FixedMatrix3Control::RestoreValue(const Matrix3& tm) {
    const Matrix3 was = tm_;
    tm_ = tm;
    try {
        NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE);
    } catch (...) {
        tm_ = was;  // an undo or redo that fails changes nothing
        throw;
    }
}

ReferenceTarget* FixedMatrix3Control::Clone(RemapDir& remap) {
    auto* c = new FixedMatrix3Control(tm_);
    try {
        BaseClone(this, c, remap);
    } catch (...) {
        c->DeleteThis();  // nothing refers to the clone yet
        throw;
    }
    return c;
}

namespace {
struct AnimateState {
    bool on = false;
    std::vector<bool> suspended;
};

AnimateState& Animate() {
    static AnimateState state;
    return state;
}
}  // namespace

void AnimateOn() { Animate().on = true; }
void AnimateOff() { Animate().on = false; }
BOOL Animating() { return Animate().on ? 1 : 0; }
void SuspendAnimate() { Animate().suspended.push_back(Animate().on); }

void ResumeAnimate() {
    AnimateState& state = Animate();
    if (state.suspended.empty()) return;  // an unmatched resume changes nothing
    // Changes made since the matching suspend are dropped: on, suspend, off, resume leaves the
    // switch on.
    state.on = state.suspended.back();
    state.suspended.pop_back();
}
