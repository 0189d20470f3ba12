/*
 * Keeps the process's table of mapped modules and serves their string resources. Mapping adds a
 * record and then calls the module's entry with attach; unmapping calls it with detach and then
 * drops the record. A handle is the address of its record, so it is looked up in the table before
 * the record is read, and an unknown handle gives a null, zero or false result.
 */
#include "host/app/Loader.h"

#include "host/windows/WinTypes.h"

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <memory>
#include <string>
#include <vector>

struct HostModule {
    std::string name;
    // Borrowed, not copied: the string array must stay in place as long as the module is mapped.
    const StringResource* strings = nullptr;
    std::size_t count = 0;
    ModuleEntryProc entry = nullptr;
    bool threadCalls = true;
};

namespace {
// The records are held by pointer so that their addresses, which serve as handles, stay the same
// when the vector grows.
std::vector<std::unique_ptr<HostModule>>& Modules() {
    static std::vector<std::unique_ptr<HostModule>> modules;
    return modules;
}

bool languagePackLocale = false;

// A module handle is the address of the loader's record (the platform's
// handle type is a structure of its own on Windows).
HINSTANCE HandleOf(HostModule* m) { return reinterpret_cast<HINSTANCE>(m); }
HostModule* RecordOf(HINSTANCE h) { return reinterpret_cast<HostModule*>(h); }

bool Known(HINSTANCE m) {
    for (auto& p : Modules())
        if (HandleOf(p.get()) == m) return true;
    return false;
}
}  // namespace

HINSTANCE LoaderMapModule(const char* name, const StringResource* strings, std::size_t count, ModuleEntryProc entry) {
    auto module = std::make_unique<HostModule>();
    module->name = name ? name : "";
    module->strings = strings;
    // Without an array the count is forced to zero, so the search in LoaderLoadString never
    // indexes a null pointer.
    module->count = strings ? count : 0;
    module->entry = entry;
    HINSTANCE handle = HandleOf(module.get());
    Modules().push_back(std::move(module));
    // Called once the record is in the table, so the entry can already use its handle, for example
    // to load strings or turn off thread calls.
    if (entry) entry(handle, DLL_PROCESS_ATTACH, nullptr);
    return handle;
}

void LoaderUnmapModule(HINSTANCE module) {
    auto& modules = Modules();
    auto it = std::find_if(modules.begin(), modules.end(), [&](auto& p) { return HandleOf(p.get()) == module; });
    if (it == modules.end()) return;
    // The record is still listed during detach, so the module's handle works until its entry
    // returns.
    if ((*it)->entry) (*it)->entry(module, DLL_PROCESS_DETACH, nullptr);
    modules.erase(it);
}

HINSTANCE LoaderFindModule(const char* name) {
    if (!name) return nullptr;
    // When names repeat, the module mapped first is found.
    for (auto& p : Modules())
        if (p->name == name) return HandleOf(p.get());
    return nullptr;
}

const char* LoaderModuleName(HINSTANCE module) { return Known(module) ? RecordOf(module)->name.c_str() : nullptr; }

BOOL LoaderDisableThreadLibraryCalls(HMODULE module) {
    if (!Known(module)) return 0;
    RecordOf(module)->threadCalls = false;
    return 1;
}

bool LoaderThreadCallsEnabled(HMODULE module) { return Known(module) && RecordOf(module)->threadCalls; }

int LoaderLoadString(HINSTANCE module, unsigned int id, wchar_t* buffer, int bufferMax) {
    if (!buffer || bufferMax <= 0) return 0;
    // Emptied up front, so every failure below leaves an empty string.
    buffer[0] = L'\0';
    if (!Known(module)) return 0;
    const HostModule* record = RecordOf(module);
    for (std::size_t i = 0; i < record->count; ++i) {
        const StringResource& r = record->strings[i];
        // An entry without text is passed over, and a later one with the same id can still match.
        if (r.id != id || !r.text) continue;
        // Cuts the text to leave room for the terminator: "Hello" with a bufferMax of 4 copies
        // "Hel" and returns 3.
        const std::size_t n = (std::min)(std::wcslen(r.text), static_cast<std::size_t>(bufferMax - 1));
        std::wmemcpy(buffer, r.text, n);
        buffer[n] = L'\0';
        return static_cast<int>(n);
    }
    return 0;
}

namespace TavloSDK {
namespace Util {
void UseLanguagePackLocale() { languagePackLocale = true; }
bool LanguagePackLocaleInUse() { return languagePackLocale; }
}  // namespace Util
}  // namespace TavloSDK
