// ChangeForegroundCallback: what a command mode asks of the viewports when
// it becomes current. A host keeps the scene's background drawn once and
// redraws only what the mode changes (its foreground); when the mode's
// ChangeFG answers true the host calls the mode's callback with the current
// time, so that what the mode shows is brought up to date. The validity flag
// is the callback's own: the host asks IsValid, the mode sets and clears it.
#pragma once

#include "host/foundation/HostExport.h"
#include "host/foundation/Types.h"

class HOST_API ChangeForegroundCallback {
public:
    virtual ~ChangeForegroundCallback();
    virtual BOOL IsValid() = 0;
    virtual void Invalidate() = 0;
    virtual void Validate() = 0;
    virtual void callback(TimeValue t) = 0;
};
