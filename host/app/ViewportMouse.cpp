/*
 * Routes viewport mouse events to command modes. A press that is accepted by a mode of several
 * points stores its procedure in proc_, and later events go there even if the current mode changes
 * meanwhile. Release, RightClick and AbortSequenceOf clear that state before sending the last
 * message, so a procedure that calls back in finds no sequence running.
 */
#include "host/app/ViewportMouse.h"

#include "host/app/IObjParam.h"
#include "host/viewport/MouseCallBack.h"

int ViewportMouse::Send(MouseCallBack* proc, int msg, int point, int flags, IPoint2 m) {
    return proc->proc(ip_->GetActiveViewportWindow(), msg, point, flags, m);
}

void ViewportMouse::EndSequence() {
    proc_ = nullptr;
    mode_ = nullptr;
}

int ViewportMouse::Press(IPoint2 m, int flags) {
    if (proc_ || !ip_) return 0;
    CommandMode* mode = ip_->GetCommandMode();
    // A mode that leaves the count unwritten is treated as having one point: it gets the press,
    // and the release is dropped.
    int numPoints = 1;
    MouseCallBack* proc = mode ? mode->MouseProc(&numPoints) : nullptr;
    if (!proc) return 0;
    const int answer = Send(proc, MOUSE_POINT, 0, flags | MOUSE_LBUTTON, m);
    if (answer && numPoints > 1) {
        proc_ = proc;
        mode_ = mode;
        last_ = m;
    }
    return answer;
}

int ViewportMouse::Move(IPoint2 m, int flags) {
    if (!ip_) return 0;
    if (!proc_) {
        CommandMode* mode = ip_->GetCommandMode();
        int numPoints = 1;
        MouseCallBack* proc = mode ? mode->MouseProc(&numPoints) : nullptr;
        return proc ? Send(proc, MOUSE_FREEMOVE, 0, flags, m) : 0;
    }
    last_ = m;
    const int answer = Send(proc_, MOUSE_MOVE, 1, flags | MOUSE_LBUTTON, m);
    if (!answer) EndSequence();
    return answer;
}

int ViewportMouse::Release(IPoint2 m, int flags) {
    if (!proc_) return 0;
    MouseCallBack* proc = proc_;
    EndSequence();
    return Send(proc, MOUSE_POINT, 1, flags, m);
}

int ViewportMouse::RightClick(IPoint2 m, int flags) {
    if (!ip_) return 0;
    if (proc_) {
        MouseCallBack* proc = proc_;
        EndSequence();
        Send(proc, MOUSE_ABORT, 1, flags | MOUSE_RBUTTON, m);
        // The click is used up by the cancel, so the answer is 1 even where the procedure returns
        // 0, as SelectionProcessor does on an abort.
        return 1;
    }
    CommandMode* mode = ip_->GetCommandMode();
    int numPoints = 1;
    MouseCallBack* proc = mode ? mode->MouseProc(&numPoints) : nullptr;
    return proc ? Send(proc, MOUSE_PROPCLICK, 0, flags | MOUSE_RBUTTON, m) : 0;
}

void ViewportMouse::AbortSequenceOf(CommandMode* mode) {
    // A sequence that belongs to another mode is left running.
    if (!proc_ || mode_ != mode) return;
    MouseCallBack* proc = proc_;
    EndSequence();
    // No mouse position comes with this call, so the last point pressed or moved to is sent.
    Send(proc, MOUSE_ABORT, 1, 0, last_);
}
