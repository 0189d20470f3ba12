// MouseCallBack: what a command mode does with the mouse in a viewport. The
// host hands every event of the mode's mouse to proc: the point clicked or
// dragged to (pixels of the viewport window hWnd), which of the mode's points
// it is, the keys and buttons held, and what happened. A sequence starts with
// point 0 at the press; a mode of two points gets the drag steps as moves of
// point 1 and the release as point 1. An answer of 0 ends the sequence.
#pragma once

#include "host/foundation/HostExport.h"
#include "host/foundation/Point3.h"
#include "host/windows/WinTypes.h"

// Messages.
constexpr int MOUSE_ABORT = 0;      // the sequence is cancelled (a right click during a drag)
constexpr int MOUSE_POINT = 1;      // a point of the sequence: the press, or the release
constexpr int MOUSE_MOVE = 2;       // a drag step, the button held
constexpr int MOUSE_FREEMOVE = 3;   // the mouse moves with no button held
constexpr int MOUSE_PROPCLICK = 4;  // a right click outside a sequence

// Flags.
constexpr int MOUSE_SHIFT = 0x1;
constexpr int MOUSE_CTRL = 0x2;
constexpr int MOUSE_ALT = 0x4;
constexpr int MOUSE_LBUTTON = 0x8;
constexpr int MOUSE_RBUTTON = 0x10;

class HOST_API MouseCallBack {
public:
    virtual ~MouseCallBack();
    virtual int proc(HWND hWnd, int msg, int point, int flags, IPoint2 m) = 0;
};
