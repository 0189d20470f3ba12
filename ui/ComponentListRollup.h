// ComponentListRollup: the procedure of the "Components" page (dialog
// 1058): the list of components by name and the "Extract", "Rename..." and
// "Attach" buttons. The page's user data names the composite it shows; while
// it is null (a page kept after its composite closed) every message but
// WM_INITDIALOG is ignored.
#pragma once

#include "host/windows/WinTypes.h"

namespace tavlo {

class ComponentListRollup {
public:
    static INT_PTR Proc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);
};

}  // namespace tavlo
