/*
 * Keeps the windows in one map from handle value to owned window, together with the keyboard
 * focus. Add links a window and its parent in both directions, and Destroy takes out a whole
 * subtree, undoing the link and the focus. Windows refer to each other by handle, so a link is
 * looked up with Find before use.
 */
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

bool WindowRegistry::Destroy(HWND hwnd) {
    Window* window = Find(hwnd);
    if (!window) return false;
    // The window hears of its end before its children, as on the platform.
    window->Handle(WM_DESTROY, 0, 0);
    // A procedure may have destroyed the window itself while answering.
    window = Find(hwnd);
    if (!window) return true;
    // Works on a copy, because each child's Destroy erases its handle from this window's own list.
    const std::vector<HWND> children = window->children;
    for (HWND child : children) Destroy(child);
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

void WindowRegistry::SetFocus(HWND hwnd) { TheRegistry().focus = Find(hwnd) ? hwnd : nullptr; }
