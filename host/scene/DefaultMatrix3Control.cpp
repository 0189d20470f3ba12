/*
 * A fixed transform that re-parents itself, with undo and notification left to the base's
 * ChangeValue.
 */
#include "host/scene/DefaultMatrix3Control.h"

#include "host/refs/RemapDir.h"

Class_ID DefaultMatrix3Control::ClassID() { return defaultMatrix3ControlClassID; }

void DefaultMatrix3Control::GetClassName(WStr& s) const { s = L"Transform"; }

BOOL DefaultMatrix3Control::ChangeParents(TimeValue, const Matrix3&, const Matrix3& newParent, const Matrix3& tm) {
    // Solves value * newParent = tm: for pure moves, tm at x 15 under a parent at x 10 gives x 5.
    ChangeValue(tm * Inverse(newParent));
    return 1;
}

ReferenceTarget* DefaultMatrix3Control::Clone(RemapDir& remap) {
    auto* c = new DefaultMatrix3Control(Value());
    try {
        BaseClone(this, c, remap);
    } catch (...) {
        c->DeleteThis();  // nothing refers to the clone yet
        throw;
    }
    return c;
}

Control* NewDefaultMatrix3Controller() { return new DefaultMatrix3Control(); }
