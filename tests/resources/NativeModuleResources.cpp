/*
 * Copies the numbered dialogs, string blocks and manifests of a module file into plain records
 * through the platform's resource calls. ReadModuleResources maps the file and runs one
 * enumeration per type. TakeOne, the callback, appends each resource to the caller's vector and
 * reports trouble through the Reading it gets as its parameter.
 */
#include "resources/ModuleResources.h"

#ifdef _WIN32
#include <windows.h>

namespace {

struct Reading {
    unsigned type;
    std::vector<RawResource>* out;
    bool failed;
};

BOOL CALLBACK TakeOne(HMODULE module, LPCWSTR type, LPWSTR name, LONG_PTR param) {
    auto* reading = reinterpret_cast<Reading*>(param);
    // A resource named by a string has no number to store, so it is passed over and the
    // enumeration goes on.
    if (!IS_INTRESOURCE(name)) return TRUE;
    HRSRC found = FindResourceW(module, name, type);
    HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
    const auto* data = loaded ? static_cast<const unsigned char*>(LockResource(loaded)) : nullptr;
    if (!data) {
        // The enumeration call also returns false for an absent type, so this flag is what tells a
        // real failure apart.
        reading->failed = true;
        return FALSE;
    }
    const DWORD size = SizeofResource(module, found);
    // The bytes are copied because the locked pointer is good only until FreeLibrary.
    reading->out->push_back({reading->type, static_cast<unsigned>(reinterpret_cast<ULONG_PTR>(name)),
                             std::vector<unsigned char>(data, data + size)});
    return TRUE;
}

}  // namespace

bool ReadModuleResources(const wchar_t* file, std::vector<RawResource>& out, std::string& error) {
    HMODULE module = LoadLibraryExW(file, nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    if (!module) {
        error = "cannot load the module as data (error " + std::to_string(GetLastError()) + ")";
        return false;
    }
    bool ok = true;
    for (unsigned type : {5u, 6u, 24u}) {
        Reading reading{type, &out, false};
        // A type the module does not have ends the enumeration at once.
        EnumResourceNamesW(module, MAKEINTRESOURCEW(type), &TakeOne, reinterpret_cast<LONG_PTR>(&reading));
        if (reading.failed) {
            error = "cannot read a resource of type " + std::to_string(type);
            ok = false;
        }
    }
    FreeLibrary(module);
    return ok;
}
#endif
