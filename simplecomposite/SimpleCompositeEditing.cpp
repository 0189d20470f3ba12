// SimpleComposite: the state shared while a composite's parameters are open,
// and the editing members, which forward to the editor installed through
// CompositeEditor.h (the user interface itself is in ui/). Without an
// editor the parameters do not open and these do nothing.
#include "simplecomposite/SimpleComposite.h"

#include "simplecomposite/CompositeEditor.h"

IObjParam* SimpleComposite::ip = nullptr;
SimpleComposite* SimpleComposite::editObj = nullptr;
HWND SimpleComposite::hParams1 = nullptr;
HWND SimpleComposite::hParams2 = nullptr;

using tavlo::CompositeEditor;
using tavlo::InstalledCompositeEditor;

void SimpleComposite::BeginEditParams(IObjParam* editing, ULONG flags, Animatable*) {
    if (CompositeEditor* editor = InstalledCompositeEditor()) editor->BeginEditParams(*this, editing, flags);
}

void SimpleComposite::EndEditParams(IObjParam* editing, ULONG flags, Animatable*) {
    if (CompositeEditor* editor = InstalledCompositeEditor()) editor->EndEditParams(*this, editing, flags);
}

void SimpleComposite::LetGoOfEditing() {
    if (editObj != this) return;
    if (CompositeEditor* editor = InstalledCompositeEditor()) editor->LetGoOfEditing(*this);
    // Nothing may go on pointing at a composite that is going, whatever
    // the editor did.
    if (editObj == this) editObj = nullptr;
}

void SimpleComposite::SetupUI2() {
    if (CompositeEditor* editor = InstalledCompositeEditor()) editor->FillList(*this);
}

void SimpleComposite::RefillList() {
    if (CompositeEditor* editor = InstalledCompositeEditor())
        editor->RefillList(*this);
    else
        SetupUI2();
}

void SimpleComposite::DoSubObjSelectionFromList() {
    if (CompositeEditor* editor = InstalledCompositeEditor()) editor->SelectFromList(*this);
}

void SimpleComposite::UpdateButtons(int selectedCount) {
    if (CompositeEditor* editor = InstalledCompositeEditor()) editor->UpdateButtons(*this, selectedCount);
}

bool SimpleComposite::IsButtonEnabled(int) { return true; }
bool SimpleComposite::IsButtonVisible(int) { return true; }

void SimpleComposite::EnableInsertPtAdjustMode(bool on, int flags) {
    if (CompositeEditor* editor = InstalledCompositeEditor()) editor->SetAdjustGeometry(*this, on, flags);
}

SimpleComposite::ListRefillBatch::ListRefillBatch() : editor_(InstalledCompositeEditor()) {
    if (editor_) editor_->BeginRefillBatch();
}

SimpleComposite::ListRefillBatch::~ListRefillBatch() {
    if (editor_) editor_->EndRefillBatch();
}
