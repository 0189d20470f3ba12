/*
 * Answers the host's mode calls with the derived tool's processor and mirrors entering and leaving
 * in the toolbar button.
 */
#include "host/app/SubObjectToolMode.h"

#include "host/app/IObjParam.h"
#include "host/app/SubModSelectionProcessor.h"

MouseCallBack* SubObjectToolMode::MouseProc(int* numPoints) {
    if (numPoints) *numPoints = 2;
    return &SelectionProcessor();
}

// Callback addresses are compared: fgProc is a member, so just this very mode matches, and a null
// old mode counts as a change.
BOOL SubObjectToolMode::ChangeFG(CommandMode* oldMode) { return !oldMode || oldMode->ChangeFGProc() != &fgProc; }

void SubObjectToolMode::EnterMode() {
    if (ip) ip->SetToolButtonState(button_, 1);
}

void SubObjectToolMode::ExitMode() {
    if (ip) ip->SetToolButtonState(button_, 0);
}
