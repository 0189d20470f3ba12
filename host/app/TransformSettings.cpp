/*
 * Remembers tool settings in tables indexed by level (0 object, 1 sub-object) and kind of tool,
 * and copies the current tool's entries to the editing interface on Commit. The accessors check
 * the kind alone, as a bool level cannot leave its two rows.
 */
#include "host/app/TransformSettings.h"

#include "host/app/IObjParam.h"

namespace {
bool Inside(int kind, int count) { return kind >= 0 && kind < count; }
}  // namespace

int TransformSettings::GetRefCoordSys(bool sub, int kind) const {
    return Inside(kind, kTransformKinds) ? refCoordSys_[sub][kind] : 0;
}
void TransformSettings::SetRefCoordSys(bool sub, int kind, int value) {
    if (Inside(kind, kTransformKinds)) refCoordSys_[sub][kind] = value;
}
int TransformSettings::GetAxisConstraint(bool sub, int kind) const {
    return Inside(kind, kTransformKinds) ? axis_[sub][kind] : 0;
}
void TransformSettings::SetAxisConstraint(bool sub, int kind, int value) {
    if (Inside(kind, kTransformKinds)) axis_[sub][kind] = value;
}
int TransformSettings::GetCentre(bool sub, int kind) const {
    // Squash, kind 3, has no centre column, so it reads 0, which equals CENTRE_EACH_PIVOT.
    return Inside(kind, kCentreKinds) ? centre_[sub][kind] : 0;
}
void TransformSettings::SetCentre(bool sub, int kind, int value) {
    if (Inside(kind, kCentreKinds)) centre_[sub][kind] = value;
}

int TransformSettings::KindOfMode(int id) {
    switch (id) {
        case CID_OBJMOVE:
        case CID_SUBOBJMOVE:
            return 0;
        case CID_OBJROTATE:
        case CID_SUBOBJROTATE:
            return 1;
        case CID_OBJSCALE:
        case CID_SUBOBJSCALE:
        case CID_SUBOBJUSCALE:
        // Squash counts as scale here, so the kind stays below kCentreKinds and Commit can index
        // centre_ with it directly.
        case CID_SUBOBJSQUASH:
            return 2;
        default:
            return -1;
    }
}

void TransformSettings::Commit() {
    if (!ip_ || ip_->AreTransformSettingsLocked() || !ip_->GetCommandMode()) return;
    const int kind = KindOfMode(ip_->GetCommandMode()->ID());
    // Commit reads the tables without Inside, so -1 has to be stopped here.
    if (kind < 0) return;
    const bool sub = ip_->GetSubObjectLevel() > 0;
    ip_->SetRefCoordSys(refCoordSys_[sub][kind]);
    if (!ip_->IsCentreShared()) ip_->SetPivotMode(centre_[sub][kind]);
}
