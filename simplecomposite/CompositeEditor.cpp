// The installed editor of the composites; see CompositeEditor.h.
#include "simplecomposite/CompositeEditor.h"

namespace tavlo {

namespace {
// Constant-initialised: there before any static initialiser runs.
CompositeEditor* installed = nullptr;
}  // namespace

CompositeEditor* InstallCompositeEditor(CompositeEditor* editor) {
    CompositeEditor* previous = installed;
    installed = editor;
    return previous;
}

CompositeEditor* InstalledCompositeEditor() { return installed; }

}  // namespace tavlo
