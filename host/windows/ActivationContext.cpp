/*
 * Keeps one activation context per key in a static map, created from a module's manifest resource
 * at the first Activate. A failed creation is stored too, so later calls for that key return false
 * without trying again. A successful Activate hands out a cookie that the caller passes to
 * Deactivate; Release forgets the key, and the next Activate then creates the context anew.
 */
#include "host/windows/ActivationContext.h"

#ifdef _WIN32
#include <windows.h>

#include <map>

namespace {

// Contexts by key; INVALID_HANDLE_VALUE remembers a module without one, so
// that its manifest is looked for once.
struct Contexts {
    std::map<const void*, HANDLE> byKey;
    ~Contexts() {
        for (auto& entry : byKey)
            if (entry.second != INVALID_HANDLE_VALUE) ReleaseActCtx(entry.second);
    }
};

Contexts& All() {
    static Contexts contexts;
    return contexts;
}

HANDLE Make(const void* code) {
    HMODULE module = nullptr;
    // The address finds the module that contains it. The reference count stays unchanged, so there
    // is no handle to free.
    if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            static_cast<LPCWSTR>(code), &module))
        return INVALID_HANDLE_VALUE;
    ACTCTXW request = {};
    request.cbSize = sizeof(request);
    request.dwFlags = ACTCTX_FLAG_HMODULE_VALID | ACTCTX_FLAG_RESOURCE_NAME_VALID;
    request.hModule = module;
    request.lpResourceName = MAKEINTRESOURCEW(2);  // the manifest of a DLL's isolation-aware code
    // On failure this also returns INVALID_HANDLE_VALUE, the same marker as above.
    return CreateActCtxW(&request);
}

}  // namespace

namespace ActivationContext {

bool Activate(const void* key, const void* code, std::uintptr_t& cookie) {
    cookie = 0;
    if (!code) return false;
    auto& byKey = All().byKey;
    auto it = byKey.find(key);
    // code matters only while the key is unknown; afterwards the stored context is used.
    if (it == byKey.end()) it = byKey.emplace(key, Make(code)).first;
    if (it->second == INVALID_HANDLE_VALUE) return false;
    ULONG_PTR activated = 0;
    if (!ActivateActCtx(it->second, &activated)) return false;
    cookie = activated;
    return true;
}

void Deactivate(std::uintptr_t cookie) { DeactivateActCtx(0, cookie); }

void Release(const void* key) {
    auto& byKey = All().byKey;
    auto it = byKey.find(key);
    if (it == byKey.end()) return;
    if (it->second != INVALID_HANDLE_VALUE) ReleaseActCtx(it->second);
    byKey.erase(it);
}

}  // namespace ActivationContext
#endif
