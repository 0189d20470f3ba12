// The host's window helpers on the platform's own windows (Windows built
// with TAVLOHOST_REAL_WINDOWS). Dialogs are made from the modules'
// registered templates, written out as the platform's in-memory template;
// modal ones are driven by the scripted user from inside their own message
// loop, and one that nobody answers is ended after 5 seconds.
#include "host/windows/WinApi.h"

#if !TAVLOHOST_WINDOW_MODEL

#include "host/windows/CustomButton.h"
#include "host/windows/DialogScript.h"

#include <cstdio>
#include <cwchar>
#include <memory>
#include <string>
#include <vector>

namespace {

// A template in the platform's layout: WORDs, items aligned on DWORDs.
class TemplateWriter {
public:
    // Keeps the low 16 bits, so an id of -1 is written as 0xFFFF.
    void Word(unsigned w) { words.push_back(static_cast<WORD>(w & 0xFFFFu)); }
    // The low word goes first, which is how a DWORD lies in memory on a little-endian machine.
    void Dword(DWORD d) {
        Word(LOWORD(d));
        Word(HIWORD(d));
    }
    // Null is written like an empty text, as the terminator alone; without a terminator the
    // platform would read the fields that follow as more text.
    void Text(const wchar_t* s) {
        for (; s && *s; ++s) Word(static_cast<unsigned>(*s));
        Word(0);
    }
    // Adds one zero word when the count is odd: 27 words become 28, and the next item starts at
    // byte 56.
    void AlignDword() {
        if (words.size() % 2) Word(0);
    }
    void Patch(std::size_t at, unsigned w) { words[at] = static_cast<WORD>(w); }
    std::size_t Size() const { return words.size(); }
    // Copied into DWORD storage, which the platform wants the template in.
    std::vector<DWORD> Finish() const {
        // Rounds up to whole DWORDs, so five words take three and the last high half stays zero.
        // Words at even places fill the low half and those at odd places the high half, which
        // keeps them in memory in the order they were written.
        std::vector<DWORD> out((words.size() + 1) / 2, 0);
        for (std::size_t i = 0; i < words.size(); ++i) out[i / 2] |= static_cast<DWORD>(words[i]) << (i % 2 ? 16 : 0);
        return out;
    }

private:
    std::vector<WORD> words;
};

// The predefined class atom of a kind, 0 for a class named by text.
unsigned ClassAtom(WindowKind kind) {
    // The four button kinds share one atom and are told apart by their style bits, which KindStyle
    // fills in.
    switch (kind) {
        case WindowKind::PushButton:
        case WindowKind::CheckBox:
        case WindowKind::RadioButton:
        case WindowKind::GroupBox:
            return 0x0080;
        case WindowKind::Edit:
            return 0x0081;
        case WindowKind::ListBox:
            return 0x0083;
        case WindowKind::CustomButton:
            return 0;
        default:
            return 0x0082;
    }
}

// The button style bits a kind stands for, where the template leaves them out.
DWORD KindStyle(WindowKind kind, DWORD style) {
    // The low four bits hold the button type. A type given by the template wins: a check box with
    // BS_AUTO3STATE keeps it, and one with no type bits becomes BS_AUTOCHECKBOX.
    if ((style & 0xF) != 0) return style;
    switch (kind) {
        case WindowKind::CheckBox:
            return style | BS_AUTOCHECKBOX;
        case WindowKind::RadioButton:
            return style | BS_AUTORADIOBUTTON;
        case WindowKind::GroupBox:
            return style | BS_GROUPBOX;
        default:
            return style;
    }
}

// Writes the dialog header and then each control. The platform reads the fields by position alone,
// so the order and width of the writes below are the format itself and none can be moved or left
// out.
std::vector<DWORD> BuildTemplate(const DialogTemplate& t, bool child) {
    TemplateWriter w;
    // DS_SETFONT promises a point size and a font name after the caption. Both are therefore
    // written in every case, with defaults where the template gives none.
    DWORD style = t.style | DS_SETFONT;
    // A page without a parent is a pop-up of its own.
    if (child)
        style = (style & ~(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME)) | WS_CHILD;
    else if (style & WS_CHILD)
        style = (style & ~WS_CHILD) | WS_POPUP;
    // Without this a modeless dialog stays hidden until somebody shows it, and
    // UserInput::Reachable turns hidden controls away.
    style |= WS_VISIBLE;
    w.Dword(style);
    w.Dword(0);
    w.Word(static_cast<unsigned>(t.itemCount));
    // The template carries no position, so x and y are 0; ModalProc centres a modal dialog later.
    w.Word(0);
    w.Word(0);
    w.Word(static_cast<unsigned>(t.width));
    w.Word(static_cast<unsigned>(t.height));
    w.Word(0);  // no menu
    w.Word(0);  // the dialog class
    w.Text(t.caption ? t.caption : L"");
    w.Word(static_cast<unsigned>(t.pointSize > 0 ? t.pointSize : 8));
    w.Text(t.font && *t.font ? t.font : L"MS Shell Dlg");
    for (std::size_t i = 0; i < t.itemCount; ++i) {
        const DialogItemTemplate& item = t.items[i];
        // The platform expects each control to start on a DWORD boundary, and the texts written
        // before it can leave an odd number of words.
        w.AlignDword();
        w.Dword(KindStyle(item.kind, item.style) | WS_CHILD | WS_VISIBLE);
        w.Dword(0);
        w.Word(static_cast<unsigned>(item.x));
        w.Word(static_cast<unsigned>(item.y));
        w.Word(static_cast<unsigned>(item.width));
        w.Word(static_cast<unsigned>(item.height));
        w.Word(static_cast<unsigned>(item.id));
        // 0xFFFF announces that an atom follows in place of a class name. A custom button has no
        // atom, so its class is written as text.
        if (const unsigned atom = ClassAtom(item.kind)) {
            w.Word(0xFFFF);
            w.Word(atom);
        } else {
            w.Text(kCustomButtonClass);
        }
        w.Text(item.text ? item.text : L"");
        w.Word(0);  // no creation data
    }
    return w.Finish();
}

// Asks for the module that holds this function's own code, which is the right one in a DLL as well
// as in a program. The reference count is left unchanged, so there is nothing to give back.
HINSTANCE HostInstance() {
    HMODULE module = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&HostInstance), &module);
    return module;
}

// The custom button: a window of the host's own class holding its type,
// checked state and highlight colour; a click (BM_CLICK) toggles a check
// button and tells the parent BN_CLICKED.
struct CustomButtonState {
    int type = CBT_PUSH;
    bool checked = false;
    COLORREF highlight = 0;
};

// The window owns its state: made at WM_NCCREATE, kept in the extra bytes that RegisterClasses
// reserves, and freed at WM_NCDESTROY. Outside that span the pointer is null, which is why the
// cases below check it.
LRESULT CALLBACK CustomButtonProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto* state = reinterpret_cast<CustomButtonState*>(GetWindowLongPtrW(hwnd, 0));
    switch (msg) {
        case WM_NCCREATE:
            SetWindowLongPtrW(hwnd, 0, reinterpret_cast<LONG_PTR>(new CustomButtonState()));
            // Goes on to DefWindowProcW, whose TRUE lets the creation continue; returning 0 here
            // would make it fail.
            break;
        case WM_NCDESTROY:
            delete state;
            // Cleared so that a message arriving later finds null and not the freed state.
            SetWindowLongPtrW(hwnd, 0, 0);
            break;
        case CBM_IDENTIFY:
            return kCustomButtonMark;
        case CBM_SETTYPE:
            if (state) state->type = static_cast<int>(wParam);
            return 0;
        case CBM_GETTYPE:
            return state ? state->type : CBT_PUSH;
        case CBM_SETHIGHLIGHT:
            if (state) state->highlight = static_cast<COLORREF>(wParam);
            return 0;
        case CBM_GETHIGHLIGHT:
            return state ? static_cast<LRESULT>(state->highlight) : 0;
        case BM_GETCHECK:
            return state && state->checked ? BST_CHECKED : BST_UNCHECKED;
        case BM_SETCHECK:
            if (state) state->checked = wParam == BST_CHECKED;
            return 0;
        case BM_CLICK:
            if (!state || !IsWindowEnabled(hwnd)) return 0;
            // The state changes before the parent is told, so a handler that asks with BM_GETCHECK
            // gets the new value. The handler may also destroy this button, so state must not be
            // touched after the SendMessageW below.
            if (state->type == CBT_CHECK) state->checked = !state->checked;
            SendMessageW(GetParent(hwnd), WM_COMMAND, MAKEWPARAM(static_cast<unsigned>(GetDlgCtrlID(hwnd)), BN_CLICKED),
                         reinterpret_cast<LPARAM>(hwnd));
            return 0;
        default:
            break;
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

constexpr const wchar_t* kHostWindowClass = L"TavloHostWindow";

void RegisterClasses() {
    // The initialiser of a static runs once per process, so calling this before each window
    // creation costs almost nothing after the first time.
    static const bool registered = [] {
        // A desktop of the process's own, taken before its first window:
        // the active window and the focus are kept per desktop, so that
        // programs run side by side (ctest -j) do not take them from one
        // another. Where that fails the shared desktop is used.
        wchar_t name[48];
        // The process id keeps the names of programs running at the same time apart.
        swprintf(name, 48, L"tavlo-%lu", static_cast<unsigned long>(GetCurrentProcessId()));
        // SetThreadDesktop moves just the calling thread, and fails once that thread owns a
        // window. On success the handle stays open because the thread goes on using the desktop.
        if (HDESK desktop = CreateDesktopW(name, nullptr, nullptr, 0, GENERIC_ALL, nullptr))
            if (!SetThreadDesktop(desktop)) CloseDesktop(desktop);
        WNDCLASSW custom{};
        custom.lpfnWndProc = &CustomButtonProc;
        // Room for one pointer, the CustomButtonState that CustomButtonProc reads at offset 0.
        custom.cbWndExtra = sizeof(void*);
        custom.hInstance = HostInstance();
        custom.lpszClassName = kCustomButtonClass;
        RegisterClassW(&custom);
        WNDCLASSW host{};
        host.lpfnWndProc = &DefWindowProcW;
        host.hInstance = HostInstance();
        host.lpszClassName = kHostWindowClass;
        RegisterClassW(&host);
        return true;
    }();
    (void)registered;
}

// A window's place in dialog units, kept with the window: the platform
// keeps only pixels, which depend on the font.
constexpr const wchar_t* kUnitsX = L"TavloUnitsX";
constexpr const wchar_t* kUnitsY = L"TavloUnitsY";
constexpr const wchar_t* kUnitsW = L"TavloUnitsW";
constexpr const wchar_t* kUnitsH = L"TavloUnitsH";

// The number itself is stored in place of a handle, so nothing is allocated or freed. Going
// through intptr_t keeps the sign: -5 comes back as -5.
HANDLE AsProp(int v) { return reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(v)); }
int FromProp(HANDLE h) { return static_cast<int>(reinterpret_cast<std::intptr_t>(h)); }

void KeepUnits(HWND hwnd, RECT du) {
    SetPropW(hwnd, kUnitsX, AsProp(du.left));
    SetPropW(hwnd, kUnitsY, AsProp(du.top));
    SetPropW(hwnd, kUnitsW, AsProp(du.right - du.left));
    SetPropW(hwnd, kUnitsH, AsProp(du.bottom - du.top));
}

// A modal dialog's run: the procedure and parameter it was opened with.
struct ModalRun {
    DLGPROC proc;
    LPARAM param;
    HWND owner;
    int templateId;
    std::wstring caption;
};

constexpr const wchar_t* kRunProp = L"TavloModalRun";
// Counted from WM_APP, where the platform's own messages do not reach. ModalProc keeps this
// message to itself, so a dialog procedure must not use the same number.
constexpr UINT kStepMessage = WM_APP + 0x3A1;
// A dialog procedure needs another id for its own timers, since ModalProc does not pass this one
// on.
constexpr UINT_PTR kWatchdogTimer = 0x7A10;
constexpr UINT kWatchdogMs = 5000;

// Stands between the platform and the dialog's own procedure: it takes the
// run from WM_INITDIALOG, then does one scripted step per posted message,
// each after the dialog has handled what the one before caused.
INT_PTR CALLBACK ModalProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_INITDIALOG) {
        // At this message lParam is the run given by RunTemplateDialog. The dialog's procedure is
        // handed run->param instead, as if the platform had called it directly.
        auto* run = reinterpret_cast<ModalRun*>(lParam);
        SetPropW(dialog, kRunProp, run);
        CenterWindow(dialog, run->owner);
        // Set once for the dialog and not restarted by a step. The platform delivers WM_TIMER when
        // no posted message is waiting, so queued steps go ahead of it.
        SetTimer(dialog, kWatchdogTimer, kWatchdogMs, nullptr);
        PostMessageW(dialog, kStepMessage, 0, 0);
        return run->proc ? run->proc(dialog, msg, wParam, run->param) : TRUE;
    }
    auto* run = static_cast<ModalRun*>(GetPropW(dialog, kRunProp));
    // Some messages, WM_SETFONT among them, come before WM_INITDIALOG has attached the run. FALSE
    // leaves them to the platform.
    if (!run) return FALSE;
    if (msg == kStepMessage) {
        DialogScript::Step step;
        // With the queue empty no further message is posted, so steps queued later are not picked
        // up by this dialog and the timer is left to end it.
        if (DialogScript::Next(step)) {
            DialogScript::Perform(dialog, step, run->templateId);
            // The step may have destroyed the dialog, and then there is no window to post to.
            if (IsWindow(dialog)) PostMessageW(dialog, kStepMessage, 0, 0);
        }
        return TRUE;
    }
    if (msg == WM_TIMER && wParam == kWatchdogTimer) {
        // A timer repeats until it is killed; stopping it first keeps the failure from being
        // reported twice.
        KillTimer(dialog, kWatchdogTimer);
        DialogScript::Report(L"dialog " + std::to_wstring(run->templateId) + L" \"" + run->caption +
                             L"\" is still open and the scripted user has nothing more to do");
        // The same -1 that RunTemplateDialog answers for an unknown template.
        EndDialog(dialog, -1);
        return TRUE;
    }
    if (msg == WM_NCDESTROY) {
        // The property goes before the procedure sees its last message. The local run pointer is
        // still good, since RunTemplateDialog has not returned yet.
        RemovePropW(dialog, kRunProp);
        return run->proc ? run->proc(dialog, msg, wParam, lParam) : FALSE;
    }
    return run->proc ? run->proc(dialog, msg, wParam, lParam) : FALSE;
}

}  // namespace

// Makes a modeless dialog. The platform calls proc directly, without ModalProc between them, so no
// scripted steps are taken and no timer runs.
HWND CreateTemplateDialog(HINSTANCE module, int templateId, HWND parent, DLGPROC proc, LPARAM param) {
    const DialogTemplate* t = FindDialogTemplate(module, templateId);
    if (!t) return nullptr;
    // The classes must exist before the dialog is made: the platform gives up on a dialog when the
    // class of one of its controls is unknown.
    RegisterClasses();
    const std::vector<DWORD> data = BuildTemplate(*t, parent != nullptr);
    HWND dialog =
        CreateDialogIndirectParamW(HostInstance(), reinterpret_cast<LPCDLGTEMPLATEW>(data.data()), parent, proc, param);
    if (!dialog) return nullptr;
    // WM_INITDIALOG has already been handled by now, so while it runs WindowDialogUnits has no
    // units to give for this dialog or its controls.
    KeepUnits(dialog, RECT{0, 0, t->width, t->height});
    // The controls come in the template's order.
    std::size_t i = 0;
    for (HWND child = GetWindow(dialog, GW_CHILD); child && i < t->itemCount;
         child = GetWindow(child, GW_HWNDNEXT), ++i) {
        const DialogItemTemplate& item = t->items[i];
        KeepUnits(child, RECT{item.x, item.y, item.x + item.width, item.y + item.height});
    }
    return dialog;
}

INT_PTR RunTemplateDialog(HINSTANCE module, int templateId, HWND owner, DLGPROC proc, LPARAM param) {
    const DialogTemplate* t = FindDialogTemplate(module, templateId);
    if (!t) {
        DialogScript::Report(L"no dialog template " + std::to_wstring(templateId));
        return -1;
    }
    RegisterClasses();
    const std::vector<DWORD> data = BuildTemplate(*t, false);
    // The dialog holds just a pointer to this local. That works because the call below returns
    // only after the dialog is gone; a modeless dialog could not share it.
    ModalRun run{proc, param, owner, templateId, t->caption ? t->caption : L""};
    return DialogBoxIndirectParamW(HostInstance(), reinterpret_cast<LPCDLGTEMPLATEW>(data.data()),
                                   IsWindow(owner) ? owner : nullptr, &ModalProc, reinterpret_cast<LPARAM>(&run));
}

HWND CreateHostWindow(WindowKind kind, const wchar_t* text, RECT dialogUnits) {
    RegisterClasses();
    // Four horizontal units make kDialogBaseUnitX pixels and eight vertical ones kDialogBaseUnitY.
    // MulDiv rounds to the nearest pixel instead of cutting off.
    const int width = MulDiv(dialogUnits.right - dialogUnits.left, kDialogBaseUnitX, 4);
    const int height = MulDiv(dialogUnits.bottom - dialogUnits.top, kDialogBaseUnitY, 8);
    // A kind other than Dialog is made as a plain Static, and WindowKindOf reports it as that.
    HWND hwnd = CreateWindowExW(0, kind == WindowKind::Dialog ? kHostWindowClass : L"Static", text ? text : L"",
                                WS_POPUP | WS_VISIBLE, 0, 0, width, height, nullptr, nullptr, HostInstance(), nullptr);
    if (hwnd) KeepUnits(hwnd, dialogUnits);
    return hwnd;
}

RECT WindowDialogUnits(HWND hwnd) {
    // The kept width doubles as the sign that units were stored, so a window needs a width other
    // than 0 for its units to be read back.
    if (!IsWindow(hwnd) || !GetPropW(hwnd, kUnitsW)) return RECT{0, 0, 0, 0};
    const int x = FromProp(GetPropW(hwnd, kUnitsX));
    const int y = FromProp(GetPropW(hwnd, kUnitsY));
    return RECT{x, y, x + FromProp(GetPropW(hwnd, kUnitsW)), y + FromProp(GetPropW(hwnd, kUnitsH))};
}

BOOL MoveWindowDialogUnits(HWND hwnd, int x, int y) {
    if (!IsWindow(hwnd)) return 0;
    const RECT du = WindowDialogUnits(hwnd);
    // The size is carried over and the corner replaced: 10, 10 to 60, 24 moved to 20, 30 is kept
    // as 20, 30 to 70, 44.
    KeepUnits(hwnd, RECT{x, y, x + (du.right - du.left), y + (du.bottom - du.top)});
    RECT px{x, y, x, y};
    MapDialogRect(hwnd, &px);
    return SetWindowPos(hwnd, nullptr, px.left, px.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

RECT WindowPixels(HWND hwnd) {
    RECT r{0, 0, 0, 0};
    if (!IsWindow(hwnd)) return r;
    GetWindowRect(hwnd, &r);
    // A child's rectangle is turned from screen coordinates into its parent's client coordinates,
    // the RECT being mapped as two points. For a top-level window GA_PARENT gives the desktop, and
    // the screen coordinates stay.
    HWND parent = GetAncestor(hwnd, GA_PARENT);
    if (parent && parent != GetDesktopWindow()) MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

WindowKind WindowKindOf(HWND hwnd) {
    if (!IsWindow(hwnd)) return WindowKind::Static;
    // Asked before the class name, because the custom class matches none of the names below and
    // would end up as Static.
    if (SendMessageW(hwnd, CBM_IDENTIFY, 0, 0) == kCustomButtonMark) return WindowKind::CustomButton;
    wchar_t name[64] = {};
    GetClassNameW(hwnd, name, 64);
    const DWORD style = static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_STYLE));
    if (_wcsicmp(name, L"Button") == 0) {
        // Push, default and owner-drawn buttons have no case of their own and fall to PushButton.
        switch (style & 0xF) {
            case BS_CHECKBOX:
            case BS_AUTOCHECKBOX:
            case BS_3STATE:
            case BS_AUTO3STATE:
                return WindowKind::CheckBox;
            case BS_RADIOBUTTON:
            case BS_AUTORADIOBUTTON:
                return WindowKind::RadioButton;
            case BS_GROUPBOX:
                return WindowKind::GroupBox;
            default:
                return WindowKind::PushButton;
        }
    }
    if (_wcsicmp(name, L"Edit") == 0) return WindowKind::Edit;
    if (_wcsicmp(name, L"ListBox") == 0) return WindowKind::ListBox;
    if (_wcsicmp(name, L"#32770") == 0 || _wcsicmp(name, kHostWindowClass) == 0) return WindowKind::Dialog;
    return WindowKind::Static;
}

std::vector<HWND> ChildWindows(HWND hwnd) {
    std::vector<HWND> children;
    if (!IsWindow(hwnd)) return children;
    // Walks the direct children from the top of the Z order, which for a template dialog is the
    // order of its controls; grandchildren are left out.
    for (HWND child = GetWindow(hwnd, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        children.push_back(child);
    return children;
}

BOOL CenterWindow(HWND hwnd, HWND parent) {
    if (!IsWindow(hwnd)) return 0;
    RECT own{};
    GetWindowRect(hwnd, &own);
    RECT area{};
    if (IsWindow(parent))
        GetWindowRect(parent, &area);
    else
        area = own;
    const int w = own.right - own.left;
    const int h = own.bottom - own.top;
    // Half the spare room goes on each side: an owner from 100 to 500 and a window 200 wide give
    // 100 + (400 - 200) / 2 = 200. Without a parent, area equals own, both offsets are 0 and the
    // window's current corner is passed.
    return SetWindowPos(hwnd, nullptr, area.left + ((area.right - area.left) - w) / 2,
                        area.top + ((area.bottom - area.top) - h) / 2, 0, 0,
                        SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

#endif
