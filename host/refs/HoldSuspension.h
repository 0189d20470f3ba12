// HoldSuspension: suspends theHold for its lifetime, so that an early return
// or an exception cannot leave undo switched off.
#pragma once

#include "host/refs/Hold.h"

class HoldSuspension {
public:
    HoldSuspension() { theHold.Suspend(); }
    HoldSuspension(const HoldSuspension&) = delete;
    HoldSuspension& operator=(const HoldSuspension&) = delete;
    ~HoldSuspension() { theHold.Resume(); }
};
