// ControlReader: what a control of a page or dialog shows, read as a person
// would see it: the items of a list box and which are selected, a control's
// text, whether it is enabled, visible or checked. Part of the testing kit
// with ScriptedUser and DialogScript: a plug-in's tests read its panels
// through it instead of sending list box messages themselves. A control the
// page does not have reads as empty, disabled, hidden and unchecked.
#pragma once

#include "host/foundation/HostExport.h"
#include "host/windows/WinTypes.h"

#include <string>
#include <vector>

class HOST_API ControlReader {
public:
    // The items of list box list, top to bottom, and those selected.
    static std::vector<std::wstring> ListItems(HWND page, int list);
    static std::vector<std::wstring> SelectedItems(HWND page, int list);
    // An edit box's content, a button's caption, a static text.
    static std::wstring Text(HWND page, int control);
    static bool IsEnabled(HWND page, int control);
    static bool IsVisible(HWND page, int control);
    // A check box, radio button or the host's custom check button pressed.
    static bool IsChecked(HWND page, int control);
};
