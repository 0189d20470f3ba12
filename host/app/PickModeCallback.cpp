/*
 * Supplies defaults for the optional hooks of a pick mode, so a derived callback has to write only
 * HitTest and Pick. The defaults accept an offered animatable, let a right click pass without
 * ending the mode, and set no filter or cursors.
 */
#include "host/app/PickModeCallback.h"

PickModeCallback::~PickModeCallback() = default;
void* PickModeCallback::GetInterface(ULONG) { return nullptr; }
BOOL PickModeCallback::PickAnimatable(Animatable*) { return 1; }
BOOL PickModeCallback::RightClick(IObjParam*, ViewExp*) { return 0; }
void PickModeCallback::EnterMode(IObjParam*) {}
void PickModeCallback::ExitMode(IObjParam*) {}
HCURSOR PickModeCallback::GetDefCursor(IObjParam*) { return nullptr; }
HCURSOR PickModeCallback::GetHitCursor(IObjParam*) { return nullptr; }
PickNodeCallback* PickModeCallback::GetFilter() { return nullptr; }
BOOL PickModeCallback::AllowMultiSelect() { return 0; }
BOOL PickModeCallback::IsPickLast() { return 0; }
