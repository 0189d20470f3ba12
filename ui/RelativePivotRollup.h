// RelativePivotRollup: the procedure of the "MorvaBlock Parameters" page
// (dialog 104) with its "Adjust Geometry" check button. The page's user data
// names the composite; while it is null every message but WM_INITDIALOG is
// ignored.
#pragma once

#include "host/windows/WinTypes.h"

namespace tavlo {

class RelativePivotRollup {
public:
    static INT_PTR Proc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);
};

}  // namespace tavlo
