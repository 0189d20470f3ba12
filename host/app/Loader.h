// The loader stand-in. On the host's platform the loader maps a plug-in
// library, hands its entry point the module handle, and the library's string
// resources are reached through that handle. Here a library announces itself
// when it is mapped (from a static initialiser): it passes its name, its
// string table and its entry point, and the loader calls the entry point with
// DLL_PROCESS_ATTACH and the new module handle.
#pragma once

#include "host/foundation/HostExport.h"
#include "host/foundation/Types.h"

#include <cstddef>

// On Windows the module handle and the entry point's reasons are the
// platform's (host/foundation/Types.h includes its header).
#if !defined(_WIN32)
struct HostModule;
using HINSTANCE = HostModule*;
using HMODULE = HostModule*;

constexpr unsigned long DLL_PROCESS_DETACH = 0;
constexpr unsigned long DLL_PROCESS_ATTACH = 1;
constexpr unsigned long DLL_THREAD_ATTACH = 2;
constexpr unsigned long DLL_THREAD_DETACH = 3;
#endif

using ModuleEntryProc = int (*)(HINSTANCE module, unsigned long reason, void* reserved);

struct StringResource {
    unsigned int id;
    const wchar_t* text;
};

// Maps a module: records it and calls entry(module, DLL_PROCESS_ATTACH).
// The string table must outlive the module.
HOST_API HINSTANCE LoaderMapModule(const char* name, const StringResource* strings, std::size_t count,
                                   ModuleEntryProc entry);
// Calls entry(module, DLL_PROCESS_DETACH) and forgets the module.
HOST_API void LoaderUnmapModule(HINSTANCE module);
HOST_API HINSTANCE LoaderFindModule(const char* name);
HOST_API const char* LoaderModuleName(HINSTANCE module);

HOST_API bool LoaderThreadCallsEnabled(HMODULE module);

// The loader's own forms of two platform functions, for its modules.
// Stops thread attach and detach calls to the module's entry point.
HOST_API BOOL LoaderDisableThreadLibraryCalls(HMODULE module);
// Copies string id of the module into buffer (at most bufferMax - 1
// characters, always terminated); answers the number of characters copied,
// 0 when the module or the string is unknown.
HOST_API int LoaderLoadString(HINSTANCE module, unsigned int id, wchar_t* buffer, int bufferMax);

#if !defined(_WIN32)
// Here the platform's names lead to the loader. On Windows they are the
// platform's own (its string tables are in the modules' resources), which
// this library must not shadow for the programs that link it.
inline int DisableThreadLibraryCalls(HMODULE module) { return LoaderDisableThreadLibraryCalls(module); }
inline int LoadStringW(HINSTANCE module, unsigned int id, wchar_t* buffer, int bufferMax) {
    return LoaderLoadString(module, id, buffer, bufferMax);
}
#endif

namespace TavloSDK {
namespace Util {
// Makes the process use the locale of the installed language pack.
HOST_API void UseLanguagePackLocale();
HOST_API bool LanguagePackLocaleInUse();
}  // namespace Util
}  // namespace TavloSDK
