/*
 * Exchanges one selected flag with the component table on each undo or redo, then tells
 * dependents, refills the list and invalidates the composite. A step that throws on the way puts
 * the flag back before passing the exception on.
 */
#include "simplecomposite/OpSelectionRestore.h"

#include "simplecomposite/ComponentTable.h"
#include "simplecomposite/SimpleComposite.h"

#include <cstdint>

using tavlo::CompositeRestore;

OpSelectionRestore::OpSelectionRestore(SimpleComposite* c, int i)
    : CompositeRestore(c), index(i), undoSel(c->Table().Selected(i)) {}

OpSelectionRestore::~OpSelectionRestore() = default;
void OpSelectionRestore::Restore(int) { Swap(redoSel, undoSel); }
void OpSelectionRestore::Redo() { Swap(undoSel, redoSel); }
WStr OpSelectionRestore::Description() { return WStr(L"OpSelectionRestore"); }

void OpSelectionRestore::Swap(bool& keep, bool back) {
    if (!composite) return;
    tavlo::ComponentTable& table = composite->Table();
    // SetSelected hands back the flag it replaced, which the catch below needs too. The flag
    // changes first so that dependents and the list see the new state.
    keep = table.SetSelected(index, back);  // outside the flags nothing changes
    try {
        composite->NotifyDependents(FOREVER, PART_SELECT, REFMSG_CHANGE);
        composite->NotifyDependents(FOREVER, static_cast<PartID>(reinterpret_cast<std::uintptr_t>(composite)),
                                    REFMSG_SUBANIM_STRUCTURE_CHANGED);
        composite->RefillList();
    } catch (...) {
        // An undo or redo that fails changes nothing: the flag goes back.
        table.SetSelected(index, keep);
        // Needed here too, since dependents may have already reacted to the flag now withdrawn.
        composite->Invalidate(PART_ALL);
        throw;
    }
    composite->Invalidate(PART_ALL);
}
