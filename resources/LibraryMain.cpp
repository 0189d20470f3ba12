// The library's entry point. The host's loader calls it with the module
// handle when the library is mapped; nothing else runs at load or unload.
#include "host/app/Loader.h"
#include "host/windows/WinApi.h"
#include "resources/DialogTemplates.h"
#include "resources/StringTable.h"
#include "resources/GetString.h"

namespace {

int LibraryMain(HINSTANCE module, unsigned long reason, void*) {
    if (reason == DLL_PROCESS_ATTACH) {
        TavloSDK::Util::UseLanguagePackLocale();
        hInstance = module;
        DisableThreadLibraryCalls(module);
        // The dialogs are resources of the module, found through its handle.
        RegisterDialogTemplates(module, kCompositeDialogs, kCompositeDialogCount);
    } else if (reason == DLL_PROCESS_DETACH) {
        UnregisterDialogTemplates(module);
    }
    return 1;
}

// This platform's loader knows nothing of entry points: announce the library
// to the host's loader when the shared object is mapped.
struct ModuleAnnouncement {
    ModuleAnnouncement() { LoaderMapModule("simplecomposite", kCompositeStrings, kCompositeStringCount, &LibraryMain); }
} announcement;

}  // namespace
