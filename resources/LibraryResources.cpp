// What the library's entry point (ui/LibraryEntry.cpp) does for the
// resources when the library is mapped and unmapped.
#include "resources/LibraryResources.h"

#include "host/windows/WinApi.h"
#include "resources/DialogTemplates.h"
#include "resources/GetString.h"

void tavlo::AttachLibraryResources(HINSTANCE module) {
    TavloSDK::Util::UseLanguagePackLocale();
    hInstance = module;
    LoaderDisableThreadLibraryCalls(module);
    // The dialogs are resources of the module, found through its handle.
    RegisterDialogTemplates(module, kCompositeDialogs, kCompositeDialogCount);
}

void tavlo::DetachLibraryResources(HINSTANCE module) { UnregisterDialogTemplates(module); }
