/*
 * Implements the constant transform controller, its undo record and the global animate switch. A
 * new value goes through ChangeValue, which records the old and new matrices while a hold is open,
 * stores the new one and notifies dependents. Undo and redo write through ValueRestore::Put, which
 * notifies in the same way but records nothing. The animate switch is separate state with a stack
 * of saved values.
 */
#include "host/Control.h"

#include "host/DefaultMatrix3Control.h"
#include "host/Hold.h"
#include "host/Reference.h"
#include "host/RemapDir.h"
#include "host/SetXFormPacket.h"

#include <vector>

SClass_ID Control::SuperClassID() { return CTRL_MATRIX3_CLASS_ID; }

RefResult Control::NotifyRefChanged(const Interval&, RefTargetHandle, PartID&, RefMessage, BOOL) {
    return REF_SUCCEED;
}

BOOL Control::ChangeParents(TimeValue, const Matrix3&, const Matrix3&, const Matrix3&) { return 0; }

// Undo record of one value change of a FixedMatrix3Control.
class FixedMatrix3Control::ValueRestore : public RestoreObj {
public:
    ValueRestore(FixedMatrix3Control* control, const Matrix3& before, const Matrix3& after)
        : control_(control), before_(before), after_(after) {
        HoldPin(control_);
    }
    ~ValueRestore() override { HoldUnpin(control_); }
    void Restore(int) override { Put(before_); }
    void Redo() override { Put(after_); }
    WStr Description() override { return WStr(L"Transform value"); }
    // From here on Put does nothing, and the destructor passes null to HoldUnpin.
    void TargetDestroyed(ReferenceTarget* t) override {
        if (t == control_) control_ = nullptr;
    }

private:
    void Put(const Matrix3& tm) {
        if (!control_) return;
        control_->tm_ = tm;
        control_->NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE);
    }

    FixedMatrix3Control* control_;
    Matrix3 before_;
    Matrix3 after_;
};

Class_ID FixedMatrix3Control::ClassID() { return Class_ID(0x5ab1e002, 0); }

void FixedMatrix3Control::GetClassName(WStr& s) const { s = L"Fixed Transform"; }

void FixedMatrix3Control::GetValue(TimeValue, void* val, Interval& valid, GetSetMethod method) {
    if (!val) return;
    Matrix3& m = *static_cast<Matrix3*>(val);
    // The relative form reads the matrix at val, so the caller must fill it first; the absolute
    // form ignores its old contents.
    m = method == CTRL_RELATIVE ? tm_ * m : tm_;
    valid &= FOREVER;
}

// val must point at a SetXFormPacket here, whereas GetValue takes a Matrix3; Apply works out the
// new value from the current one.
void FixedMatrix3Control::SetValue(TimeValue, void* val, int, GetSetMethod) {
    if (!val) return;
    ChangeValue(static_cast<const SetXFormPacket*>(val)->Apply(tm_));
}

void FixedMatrix3Control::ChangeValue(const Matrix3& tm) {
    // Recorded before the assignment, while tm_ still holds the old value.
    if (theHold.Holding()) theHold.Put(new ValueRestore(this, tm_, tm));
    tm_ = tm;
    NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE);
}

ReferenceTarget* FixedMatrix3Control::Clone(RemapDir& remap) {
    auto* c = new FixedMatrix3Control(tm_);
    BaseClone(this, c, remap);
    return c;
}

Control* NewDefaultMatrix3Controller() { return new DefaultMatrix3Control(); }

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
// Saves the switch without turning it off. Pairs nest: the last state saved is the first restored.
void SuspendAnimate() { Animate().suspended.push_back(Animate().on); }

void ResumeAnimate() {
    AnimateState& state = Animate();
    if (state.suspended.empty()) return;  // an unmatched resume changes nothing
    state.on = state.suspended.back();
    state.suspended.pop_back();
}
