// CommandMode: what a mouse in the viewports does now (move, select, pick a
// node ...). The host keeps a stack of them; the top one is current. When a
// mode becomes current the host calls the old mode's ExitMode, the new one's
// EnterMode, and, when the new mode's ChangeFG(old) answers true, the new
// mode's change-foreground callback with the current time.
#pragma once

#include "host/foundation/HostExport.h"
#include "host/foundation/Types.h"

class ChangeForegroundCallback;
class MouseCallBack;

// Ids of the host's own command modes.
constexpr int CID_OBJMOVE = 1;  // the standard command mode the panels return to
constexpr int CID_OBJROTATE = 2;
constexpr int CID_OBJSCALE = 3;
constexpr int CID_OBJSELECT = 4;
// Ids of the sub-object tools the host's plug-in classes define.
constexpr int CID_SUBOBJMOVE = 7;
constexpr int CID_SUBOBJROTATE = 8;
constexpr int CID_SUBOBJSCALE = 9;
constexpr int CID_SUBOBJUSCALE = 10;
constexpr int CID_SUBOBJSQUASH = 11;
constexpr int CID_SUBOBJSELECT = 12;
constexpr int CID_STDPICK = 710;  // the host's pick mode

// Class numbers: the kind of work a mode does, which the toolbar and the
// transform tools read.
constexpr int VIEWPORT_COMMAND = 1;
constexpr int MOVE_COMMAND = 2;
constexpr int ROTATE_COMMAND = 3;
constexpr int SCALE_COMMAND = 4;  // non-uniform
constexpr int USCALE_COMMAND = 5;
constexpr int SQUASH_COMMAND = 6;
constexpr int SELECT_COMMAND = 7;
constexpr int PICK_COMMAND = 8;

class HOST_API CommandMode {
public:
    virtual ~CommandMode();
    virtual int Class() = 0;
    // The group of modes this one belongs to for the host's own bookkeeping;
    // 0, none, unless a mode says otherwise.
    virtual int GroupID();
    virtual int ID() = 0;
    // The mode's mouse procedure and the number of points of one of its
    // sequences (numPoints); null takes no mouse.
    virtual MouseCallBack* MouseProc(int* numPoints) = 0;
    // Null for a mode that changes nothing in the viewports when it starts.
    virtual ChangeForegroundCallback* ChangeFGProc() = 0;
    // Whether the viewports' foreground must be brought up to date when
    // this mode follows oldMode (which may be null).
    virtual BOOL ChangeFG(CommandMode* oldMode) = 0;
    // Called when the mode becomes current and when it stops being current.
    virtual void EnterMode();
    virtual void ExitMode();
};
