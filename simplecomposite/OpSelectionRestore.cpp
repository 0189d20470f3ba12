#include "simplecomposite/OpSelectionRestore.h"

#include "simplecomposite/SimpleComposite.h"

#include <cstdint>

OpSelectionRestore::OpSelectionRestore(SimpleComposite* c, int i)
    : CompositeRestore(c), index(i), undoSel(c->selBits[i]) {}

OpSelectionRestore::~OpSelectionRestore() = default;
void OpSelectionRestore::Restore(int) { Swap(redoSel, undoSel); }
void OpSelectionRestore::Redo() { Swap(undoSel, redoSel); }
WStr OpSelectionRestore::Description() { return WStr(L"OpSelectionRestore"); }

void OpSelectionRestore::Swap(bool& keep, bool back) {
    if (!composite) return;
    BitArray& sel = composite->selBits;
    keep = sel[index];
    sel.Set(index, back);  // outside the flags nothing changes
    composite->NotifyDependents(FOREVER, PART_SELECT, REFMSG_CHANGE);
    composite->NotifyDependents(FOREVER, static_cast<PartID>(reinterpret_cast<std::uintptr_t>(composite)),
                                REFMSG_SUBANIM_STRUCTURE_CHANGED);
    composite->RefillList();
    composite->Invalidate(PART_ALL);
}
