// DefaultMatrix3Control: the transform controller NewDefaultMatrix3Controller
// makes. It holds one value for all time like FixedMatrix3Control, and when
// its parent changes it keeps its world transform by itself.
#pragma once

#include "host/scene/Control.h"

// Stored in scene files: never change.
constexpr Class_ID defaultMatrix3ControlClassID(0x5ab1e003, 0);

class HOST_API DefaultMatrix3Control : public FixedMatrix3Control {
public:
    DefaultMatrix3Control() {}  // the identity
    explicit DefaultMatrix3Control(const Matrix3& tm) : FixedMatrix3Control(tm) {}

    Class_ID ClassID() override;
    void GetClassName(WStr& s) const override;
    // The value becomes tm seen from newParent; answers 1.
    BOOL ChangeParents(TimeValue t, const Matrix3& oldParent, const Matrix3& newParent, const Matrix3& tm) override;
    ReferenceTarget* Clone(RemapDir& remap) override;
};
