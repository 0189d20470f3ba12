/*
 * Answers the platform's window calls from a registry of window objects. A module registers its
 * array of dialog templates first; creating a dialog then finds the template by module and number,
 * builds the window with its controls and sends WM_INITDIALOG. A modal dialog goes on to take
 * scripted steps until EndDialog has marked it ended. Handles are looked up again after messages
 * instead of keeping window pointers, because a dialog procedure may destroy windows while it
 * handles one. The template map, the activation stack, the device context count and the current
 * cursor are state shared by the whole process.
 */
#include "host/windows/WinApi.h"

#include "host/windows/ActivationContext.h"
#include "host/windows/Button.h"
#include "host/windows/CustomButton.h"
#include "host/windows/DialogScript.h"
#include "host/windows/DialogWindow.h"
#include "host/windows/ListBox.h"
#include "host/windows/UserInput.h"
#include "host/windows/WindowRegistry.h"

#include <algorithm>
#include <cwchar>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace {

// Borrows the module's array: only the pointer and the length are kept, so the array has to stay
// alive until the module is unregistered.
struct ModuleTemplates {
    const DialogTemplate* templates;
    std::size_t count;
};

// The map is a function-local static, so it is built on first use and a module may register its
// templates even during static initialisation.
std::map<HINSTANCE, ModuleTemplates>& Templates() {
    static std::map<HINSTANCE, ModuleTemplates> templates;
    return templates;
}

// Modules whose isolation-aware dialogs are open, innermost last. Nested dialogs push on top, so
// popping brings the outer module back.
std::vector<HINSTANCE>& ActivationStack() {
    static std::vector<HINSTANCE> stack;
    return stack;
}

#if TAVLOHOST_WINDOW_MODEL
// Picks the class by kind; kinds without a class of their own become a plain Window that keeps its
// kind. The caller owns the result until the registry takes it.
std::unique_ptr<Window> MakeControl(const DialogItemTemplate& item) {
    // Each control is a visible child, whether or not its template sets those bits.
    const DWORD style = item.style | WS_CHILD | WS_VISIBLE;
    // A template holds a control's id in 16 bits: -1 (a control nobody
    // addresses) becomes 0xFFFF, as on the platform.
    const int id = static_cast<int>(static_cast<unsigned>(item.id) & 0xFFFFu);
    // Templates give position and size while RECT holds edges: x 7 with width 50 becomes left 7,
    // right 57.
    const RECT du{item.x, item.y, item.x + item.width, item.y + item.height};
    const std::wstring text = item.text ? item.text : L"";
    switch (item.kind) {
        case WindowKind::PushButton:
        case WindowKind::CheckBox:
        case WindowKind::RadioButton:
        case WindowKind::GroupBox:
            return std::make_unique<Button>(item.kind, id, text, style, du);
        case WindowKind::ListBox:
            return std::make_unique<ListBox>(id, style, du);
        case WindowKind::CustomButton:
            return std::make_unique<CustomButton>(id, text, style, du);
        default:
            return std::make_unique<Window>(item.kind, id, text, style, du);
    }
}

// Builds the dialog and its controls in template order, which is also the order later searches
// through the children follow. No message is sent from here; the callers send WM_INITDIALOG once
// all the controls exist, so the procedure can find them.
HWND MakeDialog(const DialogTemplate& t, HWND parent, DLGPROC proc, bool modal) {
    auto dialog = std::make_unique<DialogWindow>(t.id, t.caption ? t.caption : L"", t.style | WS_VISIBLE,
                                                 RECT{0, 0, t.width, t.height}, proc, modal);
    // Has to come before the dialog is moved into the registry, since the local pointer is empty
    // afterwards.
    if (modal) dialog->SetOwner(parent);
    // A modal dialog is a pop-up: it belongs to its owner but is no child
    // window of it, so hiding the owner's page does not hide the dialog.
    HWND hwnd = WindowRegistry::Add(std::move(dialog), modal ? nullptr : parent);
    // From here the registry holds the dialog, so an exception would not remove it by itself; it
    // is destroyed by handle before the exception goes on.
    try {
        for (std::size_t i = 0; i < t.itemCount; ++i) WindowRegistry::Add(MakeControl(t.items[i]), hwnd);
    } catch (...) {
        DestroyWindow(hwnd);  // with the controls made so far
        throw;
    }
    return hwnd;
}

// Null both for an unknown handle and for a window that is no dialog, so callers need just one
// test.
DialogWindow* AsDialog(HWND hwnd) { return dynamic_cast<DialogWindow*>(WindowRegistry::Find(hwnd)); }

// The first tab stop, which the platform focuses when WM_INITDIALOG answers true.
void FocusFirstTabStop(HWND dialog) {
    if (Window* window = WindowRegistry::Find(dialog))
        for (HWND child : window->Children())
            if (Window* c = WindowRegistry::Find(child); c && (c->Style() & WS_TABSTOP) && c->Enabled()) {
                // Stops at the first match in child order. Disabled controls are passed over, and
                // the focus stays where it was when no control qualifies.
                WindowRegistry::SetFocus(child);
                return;
            }
}

#endif

// Glyph widths in pixels of the 8-point dialog font.
int GlyphWidth(wchar_t c) {
    if (std::wcschr(L"il.,:;'|!I", c)) return 2;
    if (std::wcschr(L" jft()[]r-", c)) return 3;
    if (std::wcschr(L"mwMW", c)) return 9;
    if (c >= L'A' && c <= L'Z') return 7;
    return 6;
}

// Raised by GetDC and lowered by ReleaseDC. All callers share one context object, so this count is
// the only record of what is still held.
int outstandingDCs = 0;
HCURSOR currentCursor = nullptr;
}  // namespace

// A cursor and a device context are only names here (on Windows the
// platform's header gives the structures behind the handles).
#if !defined(_WIN32)
struct HCURSOR__ {};
// Completes the type that WinTypes.h only declares. It must stay at global scope: inside the
// unnamed namespace it would be a different type, and screenDC could not be defined.
struct HDC__ {};
#endif

namespace {
using CursorName = std::remove_pointer_t<HCURSOR>;
// Only the address of this object matters: it is the handle that LoadArrowCursor gives out.
CursorName arrowCursor{};
std::remove_pointer_t<HDC> screenDC{};

#if TAVLOHOST_WINDOW_MODEL
// The template a resource name stands for; only numbered ones exist here.
int TemplateNumber(LPCWSTR name) {
    // A name that is a real string gives -1, which DialogBoxParam uses only as the number in its
    // failure report.
    return IS_INTRESOURCE(name) ? static_cast<int>(reinterpret_cast<std::uintptr_t>(name)) : -1;
}

// Null needs its own test because IS_INTRESOURCE accepts it as number 0, which would start a
// search for template 0.
const DialogTemplate* TemplateNamed(HINSTANCE module, LPCWSTR name) {
    return name && IS_INTRESOURCE(name) ? FindDialogTemplate(module, TemplateNumber(name)) : nullptr;
}
#endif
}  // namespace

// Registering a module again replaces its earlier entry. A null array is stored with count 0, so
// lookups never read through it.
void RegisterDialogTemplates(HINSTANCE module, const DialogTemplate* templates, std::size_t count) {
    Templates()[module] = ModuleTemplates{templates, templates ? count : 0};
}

void UnregisterDialogTemplates(HINSTANCE module) {
    Templates().erase(module);
#ifdef _WIN32
    ActivationContext::Release(module);  // the module goes: its dialogs open no more
#endif
}

// Answers a pointer into the module's own array, not a copy. If two templates share an id, the
// first one is found.
const DialogTemplate* FindDialogTemplate(HINSTANCE module, int templateId) {
    auto it = Templates().find(module);
    if (it == Templates().end()) return nullptr;
    for (std::size_t i = 0; i < it->second.count; ++i)
        if (it->second.templates[i].id == templateId) return &it->second.templates[i];
    return nullptr;
}

#if TAVLOHOST_WINDOW_MODEL
// The parent becomes the real parent window here, unlike the owner of a modal dialog. The focus
// moves to the first tab stop only when the procedure answers WM_INITDIALOG with non-zero; zero
// leaves the focus alone.
HOST_API HWND CreateDialogParam(HINSTANCE module, LPCWSTR templateName, HWND parent, DLGPROC proc, LPARAM param) {
    const DialogTemplate* t = TemplateNamed(module, templateName);
    if (!t) return nullptr;
    HWND dialog = MakeDialog(*t, parent, proc, false);
    try {
        if (SendMessage(dialog, WM_INITDIALOG, 0, param)) FocusFirstTabStop(dialog);
    } catch (...) {
        DestroyWindow(dialog);  // a dialog whose set-up failed is not left behind
        throw;
    }
    return dialog;
}

// Runs the dialog to its end before returning. The result stays -1 unless the loop sees the dialog
// ended, so a dialog destroyed by its procedure and one abandoned by the script both answer -1.
HOST_API INT_PTR DialogBoxParam(HINSTANCE module, LPCWSTR templateName, HWND owner, DLGPROC proc, LPARAM param) {
    const int templateId = TemplateNumber(templateName);
    const DialogTemplate* t = TemplateNamed(module, templateName);
    if (!t) {
        DialogScript::Report(L"no dialog template " + std::to_wstring(templateId));
        return -1;
    }
    // A modal dialog belongs to the top-level window of the one it was
    // opened over (over a rollup page: the panel), which is disabled.
    for (Window* w = WindowRegistry::Find(owner); w && w->GetParent(); w = WindowRegistry::Find(owner))
        owner = w->GetParent();
    HWND dialog = MakeDialog(*t, owner, proc, true);
    // The owner takes no input while its modal dialog is open.
    const bool ownerWasEnabled = IsWindow(owner) && IsWindowEnabled(owner);
    // Only an owner that was enabled is disabled here, and only that one is enabled again below.
    // An owner already disabled by someone else therefore stays disabled.
    if (ownerWasEnabled) EnableWindow(owner, 0);
    // Centred on the owner until the procedure places it.
    CenterWindow(dialog, owner);
    // The procedure may destroy the dialog during WM_INITDIALOG, so the handle is checked again
    // before the focus is moved.
    if (SendMessage(dialog, WM_INITDIALOG, 0, param) && IsWindow(dialog)) FocusFirstTabStop(dialog);
    INT_PTR result = -1;
    // The dialog is looked up on each pass because the previous step may have destroyed it. Ended
    // is tested before a step is taken, so a dialog that calls EndDialog in WM_INITDIALOG uses up
    // none of the script.
    for (;;) {
        DialogWindow* window = AsDialog(dialog);
        if (!window) break;  // destroyed by its own procedure
        if (window->Ended()) {
            result = window->Result();
            break;
        }
        DialogScript::Step step;
        if (!DialogScript::Next(step)) {
            DialogScript::Report(L"dialog " + std::to_wstring(templateId) + L" \"" + window->Text() +
                                 L"\" is still open and the scripted user has nothing more to do");
            break;
        }
        DialogScript::Perform(dialog, step, templateId);
    }
    // EndDialog only marks a modal dialog, so this is where the window really goes, also when the
    // script ran out of steps.
    DestroyWindow(dialog);
    // The owner may have been destroyed while the dialog ran, hence the second check of its
    // handle.
    if (ownerWasEnabled && IsWindow(owner)) EnableWindow(owner, 1);
    return result;
}

HWND CreateTemplateDialog(HINSTANCE module, int templateId, HWND parent, DLGPROC proc, LPARAM param) {
    return CreateDialogParam(module, MAKEINTRESOURCE(templateId), parent, proc, param);
}

INT_PTR RunTemplateDialog(HINSTANCE module, int templateId, HWND owner, DLGPROC proc, LPARAM param) {
    return DialogBoxParam(module, MAKEINTRESOURCE(templateId), owner, proc, param);
}

// These windows have no parent, id 0 and start visible; a Dialog also has no procedure and is not
// modal. Null text becomes an empty caption.
HWND CreateHostWindow(WindowKind kind, const wchar_t* text, RECT dialogUnits) {
    const std::wstring caption = text ? text : L"";
    if (kind == WindowKind::Dialog)
        return WindowRegistry::Add(std::make_unique<DialogWindow>(0, caption, WS_VISIBLE, dialogUnits, nullptr, false),
                                   nullptr);
    return WindowRegistry::Add(std::make_unique<Window>(kind, 0, caption, WS_VISIBLE, dialogUnits), nullptr);
}

RECT WindowDialogUnits(HWND hwnd) {
    Window* window = WindowRegistry::Find(hwnd);
    return window ? window->DialogUnits() : RECT{0, 0, 0, 0};
}

WindowKind WindowKindOf(HWND hwnd) {
    Window* window = WindowRegistry::Find(hwnd);
    return window ? window->Kind() : WindowKind::Static;
}

std::vector<HWND> ChildWindows(HWND hwnd) {
    Window* window = WindowRegistry::Find(hwnd);
    return window ? window->Children() : std::vector<HWND>();
}

RECT WindowPixels(HWND hwnd) {
    Window* window = WindowRegistry::Find(hwnd);
    return window ? window->Pixels() : RECT{0, 0, 0, 0};
}

BOOL MoveWindowDialogUnits(HWND hwnd, int x, int y) {
    Window* window = WindowRegistry::Find(hwnd);
    if (!window) return 0;
    window->MoveTo(x, y);
    return 1;
}
#endif

INT_PTR IsolationAwareDialogBoxParam(HINSTANCE module, int templateId, HWND owner, DLGPROC proc, LPARAM param) {
#ifdef _WIN32
    // The platform's context of the manifest of the module that holds the
    // dialog's code: the isolation-aware form is compiled into that module.
    struct Activation {
        std::uintptr_t cookie = 0;
        bool active = false;
        // Runs on return and on an exception alike. The flag makes sure that only a context that
        // was really activated is deactivated.
        ~Activation() {
            if (active) ActivationContext::Deactivate(cookie);
        }
    } activation;
    activation.active = ActivationContext::Activate(module, reinterpret_cast<const void*>(proc), activation.cookie);
#endif
    // Pushed for the length of the call, so code run by the dialog sees this module through
    // ActiveActivationContext. If that code opens a dialog of a second module, the second is on
    // top until its dialog closes.
    ActivationStack().push_back(module);
    const INT_PTR result = RunTemplateDialog(module, templateId, owner, proc, param);
    ActivationStack().pop_back();
    return result;
}

HINSTANCE ActiveActivationContext() { return ActivationStack().empty() ? nullptr : ActivationStack().back(); }

#if TAVLOHOST_WINDOW_MODEL
// A modeless dialog is destroyed at once. A modal one only records its result, and DialogBoxParam
// destroys it after the current step returns, so the window still exists for the rest of the
// procedure's call.
HOST_API BOOL EndDialog(HWND dialog, INT_PTR result) {
    DialogWindow* window = AsDialog(dialog);
    if (!window) return 0;
    if (!window->Modal()) return DestroyWindow(dialog);
    window->End(result);
    return 1;
}

HOST_API BOOL IsWindow(HWND hwnd) { return WindowRegistry::Find(hwnd) != nullptr; }
HOST_API BOOL DestroyWindow(HWND hwnd) { return WindowRegistry::Destroy(hwnd); }

// A modal dialog is registered without a parent, so its owner is kept separately and answered
// here. DialogBoxParam's walk to the top-level window uses the window's own GetParent and
// therefore stops at a modal dialog instead of passing on to its owner.
HOST_API HWND GetParent(HWND hwnd) {
    Window* window = WindowRegistry::Find(hwnd);
    if (!window) return nullptr;
    if (auto* dialog = dynamic_cast<DialogWindow*>(window); dialog && dialog->Modal()) return dialog->Owner();
    return window->GetParent();
}

// Searches direct children only, and the first match wins when ids repeat. It relies on a window's
// child list holding no handle of a destroyed window.
HOST_API HWND GetDlgItem(HWND dialog, int id) {
    Window* window = WindowRegistry::Find(dialog);
    if (!window) return nullptr;
    for (HWND child : window->Children())
        if (WindowRegistry::Find(child)->Id() == id) return child;
    return nullptr;
}

HOST_API int GetDlgCtrlID(HWND hwnd) {
    Window* window = WindowRegistry::Find(hwnd);
    return window ? window->Id() : 0;
}

// The message is handled before this returns, so windows may have changed or gone by then. A 0 can
// be the handler's own answer as well as the sign of an unknown handle.
HOST_API LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Window* window = WindowRegistry::Find(hwnd);
    return window ? window->Handle(msg, wParam, lParam) : 0;
}

HOST_API LRESULT SendDlgItemMessage(HWND dialog, int id, UINT msg, WPARAM wParam, LPARAM lParam) {
    return SendMessage(GetDlgItem(dialog, id), msg, wParam, lParam);
}

// Only the user data slot can be written; other slots, GWLP_ID included, are left unchanged and
// answer 0. A 0 may also be the true previous value.
HOST_API LONG_PTR SetWindowLongPtr(HWND hwnd, int index, LONG_PTR value) {
    Window* window = WindowRegistry::Find(hwnd);
    if (!window || index != GWLP_USERDATA) return 0;
    const LONG_PTR old = window->UserData();
    window->SetUserData(value);
    return old;
}

HOST_API LONG_PTR GetWindowLongPtr(HWND hwnd, int index) {
    Window* window = WindowRegistry::Find(hwnd);
    if (!window) return 0;
    if (index == GWLP_USERDATA) return window->UserData();
    if (index == GWLP_ID) return window->Id();
    // The style bits as they are now: shown and enabled change them.
    if (index == GWL_STYLE)
        return static_cast<LONG_PTR>((window->Style() & ~(WS_VISIBLE | WS_DISABLED)) |
                                     (window->Shown() ? WS_VISIBLE : 0) | (window->Enabled() ? 0 : WS_DISABLED));
    return 0;
}

HOST_API BOOL SetWindowText(HWND hwnd, const wchar_t* text) {
    return IsWindow(hwnd) ? static_cast<BOOL>(SendMessage(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text))) : 0;
}

// The check comes before the cast: a negative count turned into the unsigned WPARAM would look
// like an enormous buffer.
HOST_API int GetWindowText(HWND hwnd, wchar_t* buffer, int maxCount) {
    if (maxCount <= 0) return 0;
    return static_cast<int>(
        SendMessage(hwnd, WM_GETTEXT, static_cast<WPARAM>(maxCount), reinterpret_cast<LPARAM>(buffer)));
}

HOST_API int GetWindowTextLength(HWND hwnd) { return static_cast<int>(SendMessage(hwnd, WM_GETTEXTLENGTH, 0, 0)); }

HOST_API BOOL SetDlgItemText(HWND dialog, int id, const wchar_t* text) {
    return SetWindowText(GetDlgItem(dialog, id), text);
}

HOST_API BOOL EnableWindow(HWND hwnd, BOOL enable) {
    Window* window = WindowRegistry::Find(hwnd);
    if (!window) return 0;
    const BOOL wasDisabled = !window->Enabled();
    window->SetEnabled(enable != 0);
    return wasDisabled;
}

HOST_API BOOL IsWindowEnabled(HWND hwnd) {
    Window* window = WindowRegistry::Find(hwnd);
    return window && window->Enabled();
}

// Commands other than SW_HIDE, SW_SHOW and SW_SHOWNA change nothing but still answer the present
// state. Only the window's own flag is set and reported; hidden parents count in IsWindowVisible
// alone.
HOST_API BOOL ShowWindow(HWND hwnd, int command) {
    Window* window = WindowRegistry::Find(hwnd);
    if (!window) return 0;
    const BOOL was = window->Shown();
    if (command == SW_HIDE) window->SetShown(false);
    if (command == SW_SHOW || command == SW_SHOWNA) window->SetShown(true);
    return was;
}

// Climbs from the window to its top-level parent and stops at the first hidden one. For an unknown
// handle the loop does not run, so the final IsWindow turns the answer into 0.
HOST_API BOOL IsWindowVisible(HWND hwnd) {
    for (Window* window = WindowRegistry::Find(hwnd); window; window = WindowRegistry::Find(window->GetParent()))
        if (!window->Shown()) return 0;
    return IsWindow(hwnd);
}

// Ids in the range that are missing or not a Button are skipped. With first 10, last 12 and check
// 11, button 11 is set while 10 and 12 are cleared; a check outside the range clears them all.
HOST_API BOOL CheckRadioButton(HWND dialog, int first, int last, int check) {
    if (!IsWindow(dialog)) return 0;
    for (int id = first; id <= last; ++id)
        if (auto* button = dynamic_cast<Button*>(WindowRegistry::Find(GetDlgItem(dialog, id))))
            button->SetChecked(id == check);
    return 1;
}

HOST_API BOOL CheckDlgButton(HWND dialog, int id, UINT check) {
    HWND button = GetDlgItem(dialog, id);
    if (!button) return 0;
    SendMessage(button, BM_SETCHECK, check, 0);
    return 1;
}

// A missing control answers 0, which is the same as BST_UNCHECKED.
HOST_API UINT IsDlgButtonChecked(HWND dialog, int id) {
    return static_cast<UINT>(SendMessage(GetDlgItem(dialog, id), BM_GETCHECK, 0, 0));
}

BOOL CenterWindow(HWND hwnd, HWND parent) {
    Window* window = WindowRegistry::Find(hwnd);
    if (!window) return 0;
    const RECT& own = window->DialogUnits();
    const int w = own.right - own.left;
    const int h = own.bottom - own.top;
    Window* over = WindowRegistry::Find(parent);
    const RECT area = over ? over->DialogUnits() : RECT{0, 0, w, h};
    // Half of the spare room goes on each side: a 100 by 60 dialog over an area 200 by 100 at (10,
    // 20) moves to (60, 40). For a dialog larger than the area the spare room is negative, so it
    // sticks out on both sides.
    window->MoveTo(area.left + ((area.right - area.left) - w) / 2, area.top + ((area.bottom - area.top) - h) / 2);
    return 1;
}

// The old focus has to be read before the change, or the call would answer the new one.
HOST_API HWND SetFocus(HWND hwnd) {
    HWND old = WindowRegistry::Focus();
    WindowRegistry::SetFocus(hwnd);
    return old;
}

HOST_API HWND GetFocus() { return WindowRegistry::Focus(); }

#endif

HCURSOR LoadArrowCursor() { return &arrowCursor; }

HOST_API HCURSOR LoadCursor(HINSTANCE module, LPCWSTR name) {
    static std::map<std::pair<HINSTANCE, LPCWSTR>, std::unique_ptr<CursorName>> cursors;
    // Names are compared by pointer value, which for a numbered resource is the number itself. The
    // cursor is held through a pointer, so the handle stays the same for later calls with the same
    // pair.
    std::unique_ptr<CursorName>& cursor = cursors[{module, name}];
    if (!cursor) cursor = std::make_unique<CursorName>();
    return cursor.get();
}

HOST_API HCURSOR SetCursor(HCURSOR cursor) {
    HCURSOR old = currentCursor;
    currentCursor = cursor;
    return old;
}

HOST_API HCURSOR GetCursor() { return currentCursor; }

// Each successful call has to be paired with one ReleaseDC, even though they all answer the same
// handle. An unknown window gets null and is not counted.
HOST_API HDC GetDC(HWND hwnd) {
    if (!IsWindow(hwnd)) return nullptr;
    ++outstandingDCs;
    return &screenDC;
}

// Ignores the window. A null context or a count already at zero answers 0, so the count never goes
// below zero.
HOST_API int ReleaseDC(HWND, HDC dc) {
    if (!dc || outstandingDCs == 0) return 0;
    --outstandingDCs;
    return 1;
}

int DCsOutstanding() { return outstandingDCs; }

// Adds up the glyph widths of a single line: "Wall" is 9 + 6 + 2 + 2 = 19 pixels wide. The height
// is one base unit whatever the text, also for null or empty text, whose width is 0.
SIZE DLGetTextExtent(HDC, const wchar_t* text) {
    SIZE size{0, kDialogBaseUnitY};
    if (!text) return size;
    for (const wchar_t* c = text; *c; ++c) size.cx += GlyphWidth(*c);
    return size;
}
