// RenameComponentDialog: dialog 101, "Rename Component", run modally from
// the "Rename..." button. It needs exactly one visible selected component
// and closes at once without a change otherwise. OK with the same name
// answers 0; with another name it renames the component (no undo record)
// and answers 1. Names are not checked for uniqueness.
//
// An empty edit box is refused: OK then leaves the dialog open, where the
// person can type a name or cancel. (Reusing the name read on an earlier OK
// would rename the component after another one, or keep a stale name.)
#pragma once

#include "export/CompositeExport.h"
#include "host/foundation/WStr.h"
#include "host/windows/WinTypes.h"

class SimpleComposite;

namespace tavlo {

class COMPOSITE_API RenameComponentDialog {
public:
    // Kept for the life of the library.
    static WStr renameOldName;
    static WStr renameNewName;
    static int renameIndex;

    // The dialog's result: 1 when it renamed, 0 when not, -1 when it could
    // not run.
    static INT_PTR Run(HWND owner, SimpleComposite* composite);
    static INT_PTR Proc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);
};

}  // namespace tavlo
