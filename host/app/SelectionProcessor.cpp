/*
 * Sorts mouse messages into clicks, which change the selection, and drags, which are forwarded to
 * the transform box. The press only records its point and flags; the first move beyond the slop
 * asks StartDrag once, and that answer holds until the release, which either finishes the drag or
 * runs Click at the press point.
 */
#include "host/app/SelectionProcessor.h"

#include "host/graphics/DisplayFlags.h"
#include "host/refs/Hold.h"
#include "host/windows/WinApi.h"

#include <cstdlib>

namespace {
// A press moved by at most this many pixels is still a click.
constexpr int kClickSlop = 2;
// The undo entry of a click's selection change; the host's own text.
constexpr wchar_t kSelectUndoName[] = L"Select";
}  // namespace

int SelectionProcessor::TransformOnDrag() { return 1; }
HCURSOR SelectionProcessor::GetTransformCursor() { return LoadArrowCursor(); }

void SelectionProcessor::Click(HWND hWnd, IPoint2 m, int flags) {
    const bool ctrl = (flags & MOUSE_CTRL) != 0, alt = (flags & MOUSE_ALT) != 0;
    theHold.Begin();
    // ClosestHit reads the hits of the last test, so HitTest has to run first.
    HitRecord* hit = HitTest(hWnd, m, 0) > 0 ? ClosestHit(hWnd) : nullptr;
    if (hit) {
        if (!ctrl && !alt) ClearSelection();
        Select(hit, alt ? 0 : 1);
    } else if (!ctrl && !alt) {
        ClearSelection();
    }
    theHold.Accept(kSelectUndoName);
}

bool SelectionProcessor::StartDrag(HWND hWnd) {
    if (!mproc_ || !TransformOnDrag() || (pressFlags_ & (MOUSE_CTRL | MOUSE_ALT))) return false;
    // Selected parts are tested first, because the plain Click below would reduce a larger
    // selection to the one hit.
    if (HitTest(hWnd, press_, HIT_SELONLY) == 0) {
        if (HitTest(hWnd, press_, 0) == 0) return false;
        // Click accepts its own hold before the box begins another, so the selection change and
        // the transform are separate undo entries.
        Click(hWnd, press_, 0);
    }
    return mproc_->proc(hWnd, MOUSE_POINT, 0, pressFlags_, press_) != 0;
}

int SelectionProcessor::proc(HWND hWnd, int msg, int point, int flags, IPoint2 m) {
    SetCursor(GetTransformCursor());
    switch (msg) {
        case MOUSE_POINT:
            if (point == 0) {
                press_ = m;
                pressFlags_ = flags;
                pressed_ = true;
                dragging_ = moved_ = false;
                return 1;
            }
            if (!pressed_) return 0;
            pressed_ = false;
            if (dragging_) {
                dragging_ = false;
                mproc_->proc(hWnd, MOUSE_POINT, 1, flags, m);
            } else {
                Click(hWnd, press_, pressFlags_);
            }
            return 0;
        case MOUSE_MOVE:
            if (!pressed_) return 0;
            // From a press at (10, 10), a move to (12, 8) is still a click and one to (13, 10) is
            // not. Once moved_ is set, coming back near the press does not make it a click again.
            if (!moved_ && std::abs(m.x - press_.x) <= kClickSlop && std::abs(m.y - press_.y) <= kClickSlop) return 1;
            if (!moved_) {
                moved_ = true;
                dragging_ = StartDrag(hWnd);
            }
            // The move that starts the drag is passed on as well, so the box gets the press at
            // press_ and at once a step to m.
            if (dragging_) mproc_->proc(hWnd, MOUSE_MOVE, 1, flags, m);
            return 1;
        case MOUSE_ABORT:
            if (dragging_) mproc_->proc(hWnd, MOUSE_ABORT, point, flags, m);
            pressed_ = dragging_ = false;
            return 0;
        default:
            return msg == MOUSE_FREEMOVE ? 1 : 0;
    }
}
