#include "host/app/PickModeCallback.h"

PickModeCallback::~PickModeCallback() = default;
void PickModeCallback::EnterMode() {}
void PickModeCallback::ExitMode() {}
