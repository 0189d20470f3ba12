// Controllers: animatable values. A transform controller yields a Matrix3.
// Asked for its value in the relative form (CTRL_RELATIVE), a transform
// controller composes its own transform onto the matrix passed in (its
// transform first, then the one given); in the absolute form it overwrites it.
#pragma once

#include "host/Matrix3.h"
#include "host/Reference.h"

enum GetSetMethod { CTRL_RELATIVE = 0, CTRL_ABSOLUTE = 1 };

class HOST_API Control : public ReferenceTarget {
public:
    SClass_ID SuperClassID() override;
    RefResult NotifyRefChanged(const Interval& changeInt, RefTargetHandle hTarget, PartID& partID,
                               RefMessage message, BOOL propagate) override;
    // val points at the value type of the controller (a Matrix3 here); valid
    // is narrowed to the time over which the answer holds.
    virtual void GetValue(TimeValue t, void* val, Interval& valid, GetSetMethod method = CTRL_ABSOLUTE) = 0;
    virtual void SetValue(TimeValue t, void* val, int commit = 1, GetSetMethod method = CTRL_ABSOLUTE) = 0;
};

// A transform controller with one unchanging value, valid forever.
class HOST_API FixedMatrix3Control : public Control {
public:
    explicit FixedMatrix3Control(const Matrix3& tm = Matrix3()) : tm_(tm) {}

    Class_ID ClassID() override;
    void GetClassName(WStr& s) const override;
    void GetValue(TimeValue t, void* val, Interval& valid, GetSetMethod method = CTRL_ABSOLUTE) override;
    // Absolute: the value becomes *val. Relative: *val is applied after the value.
    void SetValue(TimeValue t, void* val, int commit = 1, GetSetMethod method = CTRL_ABSOLUTE) override;
    ReferenceTarget* Clone(RemapDir& remap) override;

    const Matrix3& Value() const { return tm_; }

private:
    Matrix3 tm_;
};
