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
    // Sends WM_DESTROY to the window and then to its children, and frees them
    // all; false for an unknown handle.
    static bool Destroy(HWND hwnd);
    static int Count();
    static HWND Focus();
    static void SetFocus(HWND hwnd);
};
