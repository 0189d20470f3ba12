// LeafMessageRollup: the procedure of the leaf's "Message" page (dialog
// 103). The page only shows its text, so the procedure answers false to
// every message.
#pragma once

#include "host/windows/WinTypes.h"

namespace tavlo {

class LeafMessageRollup {
public:
    static INT_PTR Proc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);
};

}  // namespace tavlo
