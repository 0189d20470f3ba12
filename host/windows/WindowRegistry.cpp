#include "host/windows/WindowRegistry.h"

#include <algorithm>
#include <cstdint>
#include <map>

namespace {
struct Registry {
    std::map<std::uintptr_t, std::unique_ptr<Window>> windows;
    std::uintptr_t next = 0x100;
    HWND focus = nullptr;
};

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

std::uintptr_t Key(HWND hwnd) { return reinterpret_cast<std::uintptr_t>(hwnd); }
}  // namespace

HWND WindowRegistry::Add(std::unique_ptr<Window> window, HWND parent) {
    Registry& r = TheRegistry();
    Window* parentWindow = Find(parent);
    const std::uintptr_t key = r.next;
    // Handles run 0x100, 0x104, 0x108 and so on; the counter never goes back.
    r.next += 4;
    HWND hwnd = reinterpret_cast<HWND>(key);
    window->handle = hwnd;
    // An unknown parent handle is not kept; the window becomes a top-level one.
    window->parent = parentWindow ? parent : nullptr;
    if (parentWindow) parentWindow->children.push_back(hwnd);
    r.windows.emplace(key, std::move(window));
    return hwnd;
}

Window* WindowRegistry::Find(HWND hwnd) {
    Registry& r = TheRegistry();
    auto it = r.windows.find(Key(hwnd));
    return it == r.windows.end() ? nullptr : it->second.get();
}

namespace {
// Whether hwnd is ancestor or one of its descendants.
bool Within(HWND hwnd, HWND ancestor) {
    for (Window* w = WindowRegistry::Find(hwnd); w; w = WindowRegistry::Find(w->GetParent()))
        if (w->GetHandle() == ancestor) return true;
    return false;
}

// The focus notification an edit box or a notifying list box sends its
// parent when it gains or loses the focus.
void NotifyFocus(HWND hwnd, bool gained) {
    Window* w = WindowRegistry::Find(hwnd);
    if (!w) return;
    UINT code = 0;
    if (w->Kind() == WindowKind::Edit) code = gained ? EN_SETFOCUS : EN_KILLFOCUS;
    if (w->Kind() == WindowKind::ListBox && (w->Style() & LBS_NOTIFY)) code = gained ? LBN_SETFOCUS : LBN_KILLFOCUS;
    if (code == 0) return;
    if (Window* parent = WindowRegistry::Find(w->GetParent()))
        parent->Handle(WM_COMMAND, MAKEWPARAM(static_cast<unsigned>(w->Id()), code), reinterpret_cast<LPARAM>(hwnd));
}
}  // namespace

bool WindowRegistry::Destroy(HWND hwnd) {
    Window* window = Find(hwnd);
    if (!window) return false;
    // The focus leaves a window on its way out, before it hears of its end.
    if (Within(TheRegistry().focus, hwnd)) SetFocus(nullptr);
    window = Find(hwnd);
    if (!window) return true;
    // The window hears of its end before its children, as on the platform,
    // and WM_NCDESTROY last, after theirs.
    window->Handle(WM_DESTROY, 0, 0);
    // A procedure may have destroyed the window itself while answering.
    window = Find(hwnd);
    if (!window) return true;
    const std::vector<HWND> children = window->children;
    for (HWND child : children) Destroy(child);
    window = Find(hwnd);
    if (!window) return true;
    window->Handle(WM_NCDESTROY, 0, 0);
    window = Find(hwnd);
    if (!window) return true;
    Registry& r = TheRegistry();
    if (Window* parent = Find(window->parent)) {
        auto& siblings = parent->children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), hwnd), siblings.end());
    }
    if (r.focus == hwnd) r.focus = nullptr;
    r.windows.erase(Key(hwnd));
    return true;
}

int WindowRegistry::Count() { return static_cast<int>(TheRegistry().windows.size()); }

HWND WindowRegistry::Focus() { return TheRegistry().focus; }

void WindowRegistry::SetFocus(HWND hwnd) {
    Registry& r = TheRegistry();
    HWND next = Find(hwnd) ? hwnd : nullptr;
    if (next == r.focus) return;
    HWND old = r.focus;
    r.focus = next;
    NotifyFocus(old, false);
    NotifyFocus(next, true);
}
