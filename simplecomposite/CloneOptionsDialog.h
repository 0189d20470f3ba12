// CloneOptionsDialog: dialog 102, "Clone Component Options", which asks
// whether the components just cloned stay instances or become copies. It
// opens with the last choice checked ("Copy" the first time) and closes only
// through OK: Escape and Cancel are ignored and it has no close box.
#pragma once

#include "export/CompositeExport.h"
#include "host/windows/WinTypes.h"

namespace tavlo {

class COMPOSITE_API CloneOptionsDialog {
public:
    // The answers of Run.
    static constexpr INT_PTR kCopy = 1;
    static constexpr INT_PTR kInstance = 2;

    // The last choice: the id of the "Copy" (1004) or "Instance" (1005)
    // radio button; kept from one clone to the next.
    static int cloneChoice;

    // Shows the dialog modally over owner (the component list rollup):
    // kCopy or kInstance, or -1 when the dialog could not run.
    static INT_PTR Run(HWND owner);
    // The dialog procedure; it uses no object.
    static INT_PTR Proc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);
};

}  // namespace tavlo
