// ValueRestore: the undo record of one change of a controller's value. It
// keeps the value before and after the change and pins the controller, so
// that an undo can always put the value back; the controller lets the record
// in through RestoreValue, which sets the value and tells the dependents
// without recording again. Host internal.
#pragma once

#include "host/refs/Hold.h"
#include "host/refs/Reference.h"

#include <utility>

template <class Controller, class Value>
class ValueRestore : public RestoreObj {
public:
    ValueRestore(Controller* controller, Value before, Value after)
        : controller_(controller), before_(std::move(before)), after_(std::move(after)) {
        HoldPin(controller_);
    }
    ~ValueRestore() override { HoldUnpin(controller_); }
    void Restore(int) override {
        if (controller_) controller_->RestoreValue(before_);
    }
    void Redo() override {
        if (controller_) controller_->RestoreValue(after_);
    }
    WStr Description() override { return WStr(L"Controller value"); }
    void TargetDestroyed(ReferenceTarget* t) override {
        if (t == controller_) controller_ = nullptr;
    }

private:
    Controller* controller_;
    Value before_;
    Value after_;
};
