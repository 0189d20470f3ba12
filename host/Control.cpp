#include "host/Control.h"

#include "host/Reference.h"
#include "host/RemapDir.h"

SClass_ID Control::SuperClassID() { return CTRL_MATRIX3_CLASS_ID; }

RefResult Control::NotifyRefChanged(const Interval&, RefTargetHandle, PartID&, RefMessage, BOOL) {
    return REF_SUCCEED;
}

Class_ID FixedMatrix3Control::ClassID() { return Class_ID(0x5ab1e002, 0); }

void FixedMatrix3Control::GetClassName(WStr& s) const { s = L"Fixed Transform"; }

void FixedMatrix3Control::GetValue(TimeValue, void* val, Interval& valid, GetSetMethod method) {
    if (!val) return;
    Matrix3& m = *static_cast<Matrix3*>(val);
    m = method == CTRL_RELATIVE ? tm_ * m : tm_;
    valid &= FOREVER;
}

void FixedMatrix3Control::SetValue(TimeValue, void* val, int, GetSetMethod method) {
    if (!val) return;
    const Matrix3& m = *static_cast<const Matrix3*>(val);
    tm_ = method == CTRL_RELATIVE ? tm_ * m : m;
    NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE);
}

ReferenceTarget* FixedMatrix3Control::Clone(RemapDir& remap) {
    auto* c = new FixedMatrix3Control(tm_);
    BaseClone(this, c, remap);
    return c;
}
