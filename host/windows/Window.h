// Window: one window of the model (a dialog or a control). It holds what the
// platform's window holds: its handle, parent and children, control id,
// class, text, style bits, enabled and shown state, the user-data slot and
// its rectangle in dialog units and pixels. Messages reach it through
// SendMessage; each class answers its own and the rest as the platform's
// default would. Windows are made and destroyed only through the registry
// (WindowRegistry), which owns them.
#pragma once

#include "host/foundation/HostExport.h"
#include "host/windows/WindowKind.h"
#include "host/windows/WinTypes.h"

#include <string>
#include <vector>

class HOST_API Window {
public:
    Window(WindowKind kind, int id, std::wstring text, DWORD style, RECT dialogUnits);
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    virtual ~Window();

    // Answers msg the way a window of this class does.
    virtual LRESULT Handle(UINT msg, WPARAM wParam, LPARAM lParam);

    HWND GetHandle() const { return handle; }
    HWND GetParent() const { return parent; }
    const std::vector<HWND>& Children() const { return children; }
    WindowKind Kind() const { return kind; }
    int Id() const { return id; }
    DWORD Style() const { return style; }
    const std::wstring& Text() const { return text; }
    void SetText(const wchar_t* s) { text = s ? s : L""; }
    bool Enabled() const { return enabled; }
    void SetEnabled(bool on) { enabled = on; }
    // Whether the window itself is marked visible (its parents may not be).
    bool Shown() const { return shown; }
    void SetShown(bool on) { shown = on; }
    LONG_PTR UserData() const { return userData; }
    void SetUserData(LONG_PTR data) { userData = data; }
    // The rectangle relative to the parent, in dialog units and in pixels of
    // the 8-point dialog font's base units.
    const RECT& DialogUnits() const { return dialogUnits; }
    RECT Pixels() const;
    // Moves the window (dialog units) keeping its size.
    void MoveTo(int x, int y);

private:
    friend class WindowRegistry;

    HWND handle = nullptr;
    HWND parent = nullptr;
    std::vector<HWND> children;
    WindowKind kind;
    int id;
    std::wstring text;
    DWORD style;
    bool enabled;
    bool shown;
    LONG_PTR userData = 0;
    RECT dialogUnits;
};

// Dialog base units of the 8-point dialog font: a dialog unit is a quarter
// of the average character width horizontally and an eighth of the character
// height vertically.
constexpr int kDialogBaseUnitX = 6;
constexpr int kDialogBaseUnitY = 13;
