// EditSession: "Adjust Geometry", moving the components against a pivot
// that stays. While the mode is on every component is selected and the
// Component-level tools work in the composite's own space about its pivot;
// the selection, the level and the transform tools' settings of the moment
// the mode began come back when it ends.
#include "ui/EditSession.h"

#include "host/app/IObjParam.h"
#include "host/app/TransformSettings.h"
#include "host/windows/ICustButton.h"
#include "host/windows/WinApi.h"
#include "resources/resource.h"
#include "simplecomposite/SessionAccess.h"
#include "simplecomposite/SimpleComposite.h"
#include "ui/PickMember.h"

namespace tavlo {

namespace {

using Access = SimpleComposite::SessionAccess;

// Flags of EnableInsertPtAdjustMode.
constexpr int kClosingUI = 1;     // the user interface closes: only the host's settings come back
constexpr int kLeavingLevel = 2;  // the level is being left: neither it nor the tool settings come back

// Which host settings these are is this library's choice: the mode works in
// the composite's own space (COORDS_LOCAL), constrained to the XY plane
// (AXIS_XY), about the composite's pivot (CENTRE_OBJECT_PIVOT).
constexpr int kAdjustCoordSys = COORDS_LOCAL;
constexpr int kAdjustAxis = AXIS_XY;
constexpr int kAdjustCentre = CENTRE_OBJECT_PIVOT;

// The id of the command mode that asks the host back to its standard mode
// when the adjustment starts.
constexpr int kLeaveModeId = 6;

TransformSettings* Settings(IObjParam* ip) {
    return ip ? static_cast<TransformSettings*>(ip->GetInterface(I_TRANSFORM_SETTINGS)) : nullptr;
}

void EnableControl(HWND page, int id, bool on) {
    if (page) EnableWindow(GetDlgItem(page, id), on);
}

// The pages out of the mode: the list takes clicks and shows the selection
// of now (the mode selected everything for itself, and whatever changed the
// selection meanwhile refilled the list with that), the buttons follow it,
// "Adjust Geometry" is released.
void ShowOutOfMode(SimpleComposite& composite, bool edited, int selected) {
    EnableControl(SimpleComposite::hParams2, IDC_COMPONENT_LIST, true);
    // Only the composite being edited fills the list.
    if (edited)
        composite.SetupUI2();
    else
        composite.UpdateButtons(selected);
    if (!SimpleComposite::hParams1) return;
    if (ICustButton* adjust = GetICustButton(GetDlgItem(SimpleComposite::hParams1, IDC_ADJUST_GEOMETRY))) {
        adjust->SetCheck(false);
        ReleaseICustButton(adjust);
    }
}

}  // namespace

void EditSession::SetAdjustGeometry(SimpleComposite& composite, bool on, int flags) {
    if (!on) {
        LeaveAdjustGeometry(composite, flags);
        return;
    }
    // Already on: what its start saved stays, and the lock is taken once.
    if (SimpleComposite::insertPtAdjustActive) return;
    AdjustStart& saved = adjustStart_;
    IObjParam* ip = SimpleComposite::ip;
    TransformSettings* settings = Settings(ip);
    int& subObjLevel = Access::SubObjLevel(composite);
    BitArray& selBits = Access::SelBits(composite);
    HWND hParams2 = SimpleComposite::hParams2;
    SimpleComposite::insertPtAdjustActive = true;
    saved.owner = &composite;
    saved.subObjLevel = subObjLevel;
    saved.selBits = selBits;
    selBits.SetAll();  // no undo record: leaving puts the selection back
    if (ip && ip->GetCommandMode() && ip->GetCommandMode()->ID() == kLeaveModeId) ip->SetStdCommandMode(CID_OBJMOVE);
    // The mode takes the "Attach" button for its run: a running pick
    // would attach a component that the mode does not hold selected.
    if (ip && ip->GetCommandModeStack().PickCallback() == &pickMember) ip->ClearPickMode();
    saved.levelForced = subObjLevel != 1;
    if (saved.levelForced && ip) ip->SetSubObjectLevel(1, 0);
    if (settings) {
        for (int k = 0; k < kTransformKinds; ++k) {
            saved.refCoordSys[k] = settings->GetRefCoordSys(true, k);
            saved.axis[k] = settings->GetAxisConstraint(true, k);
        }
        for (int k = 0; k < kCentreKinds; ++k) saved.centre[k] = settings->GetCentre(true, k);
        for (int k = 0; k < kTransformKinds; ++k) {
            settings->SetRefCoordSys(true, k, kAdjustCoordSys);
            settings->SetAxisConstraint(true, k, kAdjustAxis);
        }
        for (int k = 0; k < kCentreKinds; ++k) settings->SetCentre(true, k, kAdjustCentre);
        settings->Commit();
    }
    if (ip) {
        saved.currentCentre = ip->GetPivotMode();
        ip->SetPivotMode(kAdjustCentre);
        ip->SetRefCoordSys(kAdjustCoordSys);
        ip->LockTransformSettings();
    }
    EnableControl(hParams2, IDC_COMPONENT_LIST, false);
    UpdateButtons(composite, 0);
    if (hParams2) {
        if (ICustButton* attach = GetICustButton(GetDlgItem(hParams2, IDC_ATTACH))) {
            attach->Disable();
            ReleaseICustButton(attach);
        }
        ShowWindow(GetDlgItem(hParams2, IDC_ATTACH), SW_SHOWNA);
    }
    Access::SendChange(composite, PART_SELECT);
    Access::SendStructureChanged(composite);
}

void EditSession::LeaveAdjustGeometry(SimpleComposite& composite, int flags) {
    AdjustStart& saved = adjustStart_;
    IObjParam* ip = SimpleComposite::ip;
    TransformSettings* settings = Settings(ip);
    BitArray& selBits = Access::SelBits(composite);
    const bool edited = Access::EditObj() == &composite;
    // Not on (a kept page still pressed, a plug-in's call): nothing was saved
    // or locked to give back; only the pages are shown out of the mode.
    if (!SimpleComposite::insertPtAdjustActive) {
        if (!(flags & kClosingUI)) ShowOutOfMode(composite, edited, selBits.NumberSet());
        return;
    }
    SimpleComposite::insertPtAdjustActive = false;
    if (settings) {
        for (int k = 0; k < kTransformKinds; ++k) {
            settings->SetRefCoordSys(true, k, saved.refCoordSys[k]);
            settings->SetAxisConstraint(true, k, saved.axis[k]);
        }
        for (int k = 0; k < kCentreKinds; ++k) settings->SetCentre(true, k, saved.centre[k]);
        settings->Commit();
    }
    if (ip) ip->UnlockTransformSettings();
    const bool own = saved.owner == &composite;
    saved.owner = nullptr;
    if (own) selBits = saved.selBits;
    Access::SendChange(composite, PART_SELECT);
    const bool oneCentre = ip && ip->IsCentreShared();
    if (oneCentre) ip->SetPivotMode(saved.currentCentre);
    if (flags & kClosingUI) return;
    if (!(flags & kLeavingLevel) && ip && ip->GetCommandMode()) {
        const int id = ip->GetCommandMode()->ID();
        const bool objectTool = (id >= 1 && id <= 5) || id == 15;
        if (!objectTool) {
            const int kind = id == 7 ? 0 : id == 8 ? 1 : 2;
            ip->SetRefCoordSys(saved.refCoordSys[kind]);
            if (!oneCentre) ip->SetPivotMode(saved.centre[kind]);
        }
    }
    if (own && saved.levelForced && !(flags & kLeavingLevel) && ip) ip->SetSubObjectLevel(saved.subObjLevel, 0);
    ShowOutOfMode(composite, edited, selBits.NumberSet());
    Access::SendStructureChanged(composite);
}

}  // namespace tavlo
