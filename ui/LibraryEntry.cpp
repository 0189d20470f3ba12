// The library's entry point. The host's loader calls it with the module
// handle when the library is mapped; nothing else runs at load or unload.
// It lives in the top layer because it sets up every layer: the resources,
// and the composites' editor, which is installed here by an explicit call
// (see simplecomposite/CompositeEditor.h) so that it is there exactly when
// the library is.
#include "host/app/Loader.h"
#include "resources/LibraryResources.h"
#include "resources/StringTable.h"
#include "simplecomposite/CompositeEditor.h"
#include "ui/EditSession.h"

namespace {

tavlo::EditSession& Session() {
    static tavlo::EditSession session;
    return session;
}

int LibraryMain(HINSTANCE module, unsigned long reason, void*) {
    if (reason == DLL_PROCESS_ATTACH) {
        tavlo::AttachLibraryResources(module);
        tavlo::InstallCompositeEditor(&Session());
    } else if (reason == DLL_PROCESS_DETACH) {
        tavlo::InstallCompositeEditor(nullptr);
        tavlo::DetachLibraryResources(module);
    }
    return 1;
}

// This platform's loader knows nothing of entry points: announce the library
// to the host's loader when the shared object is mapped.
struct ModuleAnnouncement {
    ModuleAnnouncement() {
        LoaderMapModule("simplecomposite", tavlo::kCompositeStrings, tavlo::kCompositeStringCount, &LibraryMain);
    }
} announcement;

}  // namespace
