// ICustButton: the host's handle on one of its custom buttons. Every handle
// taken with GetICustButton must be given back with ReleaseICustButton;
// CustButtonsOutstanding counts the handles not given back yet.
#pragma once

#include "host/foundation/HostExport.h"
#include "host/windows/WinTypes.h"

class HOST_API ICustButton {
public:
    explicit ICustButton(HWND button);
    ICustButton(const ICustButton&) = delete;
    ICustButton& operator=(const ICustButton&) = delete;

    // Every operation does nothing (or answers false) once the button's
    // window is gone.
    void SetType(int type);
    void SetHighlightColor(COLORREF color);
    BOOL IsChecked();
    void SetCheck(BOOL checked);
    void Enable(BOOL enable = 1);
    void Disable() { Enable(0); }
    BOOL IsEnabled();
    HWND GetHwnd() const { return hwnd; }

private:
    HWND hwnd;
};

// A handle on the custom button hwnd; null when hwnd is not one.
HOST_API ICustButton* GetICustButton(HWND hwnd);
// Gives the handle back; null is ignored.
HOST_API void ReleaseICustButton(ICustButton* button);
HOST_API int CustButtonsOutstanding();
