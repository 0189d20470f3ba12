// CommandMode: what a mouse in the viewports does now (move, select, pick a
// node ...). The host keeps a stack of them; the top one is current.
#pragma once

#include "host/foundation/HostExport.h"

// Ids of the host's own command modes.
constexpr int CID_OBJMOVE = 1;  // the standard command mode the panels return to
constexpr int CID_OBJROTATE = 2;
constexpr int CID_OBJSCALE = 3;
constexpr int CID_OBJSELECT = 4;
constexpr int CID_STDPICK = 710;  // the host's pick mode

class HOST_API CommandMode {
public:
    virtual ~CommandMode();
    virtual int ID() = 0;
    // Called when the mode becomes current and when it stops being current.
    virtual void EnterMode();
    virtual void ExitMode();
};
