/*
 * Carries a name back and forth between the composite and two slots, each step filling the slot
 * that the opposite step reads.
 */
#include "simplecomposite/OpRenameRestore.h"

#include "simplecomposite/SimpleComposite.h"

namespace tavlo {

OpRenameRestore::OpRenameRestore(SimpleComposite* c, int i) : CompositeRestore(c), index(i) {
    const wchar_t* name = c->ComponentName(i);
    undoName = {WStr(name), name != nullptr};
}

OpRenameRestore::~OpRenameRestore() = default;
void OpRenameRestore::Restore(int) { Swap(redoName, undoName); }
void OpRenameRestore::Redo() { Swap(undoName, redoName); }
WStr OpRenameRestore::Description() { return WStr(L"OpRenameRestore"); }

void OpRenameRestore::Swap(Name& keep, const Name& back) {
    if (!composite) return;
    const wchar_t* name = composite->ComponentName(index);
    // Copied before SetOpName replaces it. After a rename from A to B, undo keeps B and sets A.
    keep = {WStr(name), name != nullptr};
    composite->SetOpName(index, back.named ? back.text.data() : nullptr);
}

}  // namespace tavlo
