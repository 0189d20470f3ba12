// WindowRegistry: owns every window of the model and maps handles to them.
// Handles are never reused, so a handle kept past its window's destruction
// finds nothing instead of another window.
#pragma once

#include "host/foundation/HostExport.h"
#include "host/windows/Window.h"

#include <memory>

class HOST_API WindowRegistry {
public:
    // Takes window, makes it a child of parent (may be null) and answers its
    // new handle.
    static HWND Add(std::unique_ptr<Window> window, HWND parent);
    // Null for a handle of no live window.
    static Window* Find(HWND hwnd);
    // Takes the focus away from the window and its children, sends WM_DESTROY
    // to the window and then to its children, WM_NCDESTROY to the children
    // and then to the window, and frees them all; false for an unknown
    // handle.
    static bool Destroy(HWND hwnd);
    static int Count();
    static HWND Focus();
    // An edit box, or a list box with LBS_NOTIFY, tells its parent when it
    // loses the focus (EN_KILLFOCUS, LBN_KILLFOCUS) and when it gains it.
    static void SetFocus(HWND hwnd);
};
