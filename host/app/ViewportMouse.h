// ViewportMouse: the mouse in the application's viewport. Each event goes to
// the mouse procedure of the command mode current when its sequence began
// (MouseCallBack): a press starts a sequence with point 0; for a mode of two
// or more points the moves while the button is held are drag steps and the
// release is point 1; a right click during a sequence cancels it. Outside a
// sequence a move is a free move and a right click a MOUSE_PROPCLICK. A
// procedure that answers 0 ends its sequence.
#pragma once

#include "host/foundation/HostExport.h"
#include "host/foundation/Point3.h"

class CommandMode;
class IObjParam;
class MouseCallBack;

class HOST_API ViewportMouse {
public:
    explicit ViewportMouse(IObjParam* ip) : ip_(ip) {}

    // Each answers what the procedure answered, 0 when no mode took the event.
    int Press(IPoint2 m, int flags = 0);
    int Move(IPoint2 m, int flags = 0);
    int Release(IPoint2 m, int flags = 0);
    int RightClick(IPoint2 m, int flags = 0);
    // A sequence is under way (the button held in a mode of two points).
    bool InSequence() const { return proc_ != nullptr; }
    // Cancels the sequence of mode, when one runs: the host does it before a
    // mode goes away.
    void AbortSequenceOf(CommandMode* mode);

private:
    int Send(MouseCallBack* proc, int msg, int point, int flags, IPoint2 m);
    void EndSequence();

    IObjParam* ip_;
    CommandMode* mode_ = nullptr;
    MouseCallBack* proc_ = nullptr;
    IPoint2 last_;
};
