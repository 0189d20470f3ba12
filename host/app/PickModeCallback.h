// PickModeCallback: the party a pick mode works for; the host's pick command
// mode (CID_STDPICK) tells it when picking starts and ends.
#pragma once

#include "host/foundation/HostExport.h"

class HOST_API PickModeCallback {
public:
    virtual ~PickModeCallback();
    virtual void EnterMode();
    virtual void ExitMode();
};
