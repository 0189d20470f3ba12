// The platform's window functions over the window model. Each answers what
// the platform's function answers, including its failure value for a handle
// of no window. On Windows the platform's header declares them (with its
// A/W macros) and the model defines them under their wide names; only the
// host's own helpers are declared here on both.
#pragma once

#include "host/foundation/HostExport.h"
#include "host/windows/DialogTemplate.h"
#include "host/windows/WinTypes.h"

#include <cstddef>
#include <vector>

// A module's dialog templates, found by DialogBoxParam and CreateDialogParam
// through the module handle. The templates must outlive the registration.
HOST_API void RegisterDialogTemplates(HINSTANCE module, const DialogTemplate* templates, std::size_t count);
HOST_API void UnregisterDialogTemplates(HINSTANCE module);
HOST_API const DialogTemplate* FindDialogTemplate(HINSTANCE module, int templateId);

// Whether the platform's window functions are the window model's (always on
// Linux; on Windows unless the host is built with TAVLOHOST_REAL_WINDOWS) or
// the platform's own windows.
#if defined(_WIN32) && defined(TAVLOHOST_REAL_WINDOWS)
#define TAVLOHOST_WINDOW_MODEL 0
#else
#define TAVLOHOST_WINDOW_MODEL 1
#endif

// Dialogs made from a module's registered template, on either kind of
// window: a modeless one (a rollup page when parent is a panel), null for
// an unknown template; and a modal one run with the scripted user's steps
// (DialogScript), -1 for an unknown template or a dialog the script left
// open.
HOST_API HWND CreateTemplateDialog(HINSTANCE module, int templateId, HWND parent, DLGPROC proc, LPARAM param);
HOST_API INT_PTR RunTemplateDialog(HINSTANCE module, int templateId, HWND owner, DLGPROC proc, LPARAM param);
// A top-level window of the host's own: the command panel (WindowKind::Dialog)
// or a viewport.
HOST_API HWND CreateHostWindow(WindowKind kind, const wchar_t* text, RECT dialogUnits);
// A window's rectangle relative to its parent in dialog units, and a move
// keeping its size; empty and false for a handle of no window.
HOST_API RECT WindowDialogUnits(HWND hwnd);
HOST_API BOOL MoveWindowDialogUnits(HWND hwnd, int x, int y);
// A window's rectangle relative to its parent in pixels.
HOST_API RECT WindowPixels(HWND hwnd);
// The kind of a window by its class (and button style); Static for one the
// host does not know.
HOST_API WindowKind WindowKindOf(HWND hwnd);
// The window's own children in their order (a dialog's: its template's).
HOST_API std::vector<HWND> ChildWindows(HWND hwnd);

// DialogBoxParam with the module's activation context (its manifest) active
// for the dialog's life.
HOST_API INT_PTR IsolationAwareDialogBoxParam(HINSTANCE module, int templateId, HWND owner, DLGPROC proc, LPARAM param);
// The module whose activation context is active, else null.
HOST_API HINSTANCE ActiveActivationContext();

// The host's helper: centres hwnd over parent (over the owner when parent
// is null). False for an unknown window.
HOST_API BOOL CenterWindow(HWND hwnd, HWND parent);

// The platform's arrow cursor.
HOST_API HCURSOR LoadArrowCursor();

// Device contexts not released yet (GetDC without ReleaseDC).
HOST_API int DCsOutstanding();
// The size in pixels of text in the 8-point dialog font, from a fixed table
// of glyph widths, so that measures are the same on every machine.
HOST_API SIZE DLGetTextExtent(HDC dc, const wchar_t* text);

#if !defined(_WIN32)
// A modeless dialog (a rollup page when parent is a panel) made from the
// template (MAKEINTRESOURCE of its id); it gets WM_INITDIALOG with param.
// Null when the template is unknown.
HOST_API HWND CreateDialogParam(HINSTANCE module, LPCWSTR templateName, HWND parent, DLGPROC proc, LPARAM param);
// Runs the dialog modally: WM_INITDIALOG with param, then what the scripted
// user does (DialogScript), until the procedure calls EndDialog. The owner
// is the top-level window of owner (GetParent answers it), disabled
// meanwhile. Answers EndDialog's result, or -1 when the template
// is unknown or the scripted user ran out of steps with the dialog still
// open (the dialog is then destroyed and the failure is reported in
// DialogScript::Failures()).
HOST_API INT_PTR DialogBoxParam(HINSTANCE module, LPCWSTR templateName, HWND owner, DLGPROC proc, LPARAM param);
HOST_API BOOL EndDialog(HWND dialog, INT_PTR result);

HOST_API BOOL IsWindow(HWND hwnd);
HOST_API BOOL DestroyWindow(HWND hwnd);
HOST_API HWND GetParent(HWND hwnd);
HOST_API HWND GetDlgItem(HWND dialog, int id);
HOST_API int GetDlgCtrlID(HWND hwnd);
// 0 for a handle of no window.
HOST_API LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
HOST_API LRESULT SendDlgItemMessage(HWND dialog, int id, UINT msg, WPARAM wParam, LPARAM lParam);

// GWLP_USERDATA and GWLP_ID; the previous value, 0 for an unknown slot.
HOST_API LONG_PTR SetWindowLongPtr(HWND hwnd, int index, LONG_PTR value);
HOST_API LONG_PTR GetWindowLongPtr(HWND hwnd, int index);

HOST_API BOOL SetWindowText(HWND hwnd, const wchar_t* text);
HOST_API int GetWindowText(HWND hwnd, wchar_t* buffer, int maxCount);
HOST_API int GetWindowTextLength(HWND hwnd);
HOST_API BOOL SetDlgItemText(HWND dialog, int id, const wchar_t* text);

// The previous state: non-zero when the window was disabled before.
HOST_API BOOL EnableWindow(HWND hwnd, BOOL enable);
HOST_API BOOL IsWindowEnabled(HWND hwnd);
// SW_HIDE, SW_SHOW or SW_SHOWNA; answers whether it was shown before.
HOST_API BOOL ShowWindow(HWND hwnd, int command);
// Shown itself and every parent shown.
HOST_API BOOL IsWindowVisible(HWND hwnd);

// Checks button check within first..last of the dialog and clears the others.
HOST_API BOOL CheckRadioButton(HWND dialog, int first, int last, int check);
HOST_API BOOL CheckDlgButton(HWND dialog, int id, UINT check);
HOST_API UINT IsDlgButtonChecked(HWND dialog, int id);

// The window with the keyboard focus; SetFocus answers the previous one.
HOST_API HWND SetFocus(HWND hwnd);
HOST_API HWND GetFocus();

// Cursors are only names here: the arrow, and the cursor resources of a
// module (null: the host's own), one handle per module and id for the life
// of the process.
HOST_API HCURSOR LoadCursor(HINSTANCE module, LPCWSTR name);
HOST_API HCURSOR SetCursor(HCURSOR cursor);
HOST_API HCURSOR GetCursor();

// Device contexts for measuring text.
HOST_API HDC GetDC(HWND hwnd);
HOST_API int ReleaseDC(HWND hwnd, HDC dc);
#endif
