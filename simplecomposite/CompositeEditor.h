// The seam between the composite and its editing user interface. The
// composite's editing members (BeginEditParams, SetupUI2, "Adjust Geometry",
// the list refills, ...) are short forwarders to the editor installed here;
// ui/ implements it, so that this layer never calls up into ui/.
//
// The editor is installed by an explicit call from the library's entry point
// (ui/LibraryEntry.cpp), not by a static initialiser of its own: a linker that
// drops objects nobody refers to could drop such an initialiser and leave the
// library quietly without its user interface, while the entry point is what
// the host's loader calls, so it cannot go missing alone. With no editor the
// parameters do not open (BeginEditParams leaves ip and editObj null) and the
// other editing members do nothing.
#pragma once

#include "host/foundation/Types.h"

class IObjParam;
class SimpleComposite;

namespace tavlo {

class CompositeEditor {
public:
    // Opens and closes composite's parameters; flags as the host passes them.
    virtual void BeginEditParams(SimpleComposite& composite, IObjParam* editing, ULONG flags) = 0;
    virtual void EndEditParams(SimpleComposite& composite, IObjParam* editing, ULONG flags) = 0;
    // composite, being edited, is going: its editing ends as a close that
    // keeps the pages.
    virtual void LetGoOfEditing(SimpleComposite& composite) = 0;
    // SetupUI2, RefillList, DoSubObjSelectionFromList, UpdateButtons and
    // EnableInsertPtAdjustMode of composite.
    virtual void FillList(SimpleComposite& composite) = 0;
    virtual void RefillList(SimpleComposite& composite) = 0;
    virtual void SelectFromList(SimpleComposite& composite) = 0;
    virtual void UpdateButtons(SimpleComposite& composite, int selectedCount) = 0;
    virtual void SetAdjustGeometry(SimpleComposite& composite, bool on, int flags) = 0;
    // A ListRefillBatch begins and ends; the end never throws.
    virtual void BeginRefillBatch() = 0;
    virtual void EndRefillBatch() noexcept = 0;

protected:
    ~CompositeEditor() = default;
};

// Installs editor (null: none) and answers the one it replaces.
CompositeEditor* InstallCompositeEditor(CompositeEditor* editor);
// The installed editor, null when there is none.
CompositeEditor* InstalledCompositeEditor();

}  // namespace tavlo
