#include "simplecomposite/OpSelectionRestore.h"

#include "simplecomposite/SimpleComposite.h"

#include <cstdint>

OpSelectionRestore::OpSelectionRestore(SimpleComposite* c) : composite(c) {
    undoSel.SetSize(composite->selBits.GetSize());
    undoSel = composite->selBits;
}

OpSelectionRestore::~OpSelectionRestore() = default;
void OpSelectionRestore::Restore(int) { Swap(redoSel, undoSel); }
void OpSelectionRestore::Redo() { Swap(undoSel, redoSel); }
WStr OpSelectionRestore::Description() { return WStr(L"OpSelectionRestore"); }

void OpSelectionRestore::Swap(BitArray& keep, const BitArray& back) {
    BitArray& sel = composite->selBits;
    keep.SetSize(sel.GetSize());
    keep = sel;
    sel.SetSize(back.GetSize());
    sel = back;
    composite->NotifyDependents(FOREVER, PART_SELECT, REFMSG_CHANGE);
    composite->NotifyDependents(FOREVER, static_cast<PartID>(reinterpret_cast<std::uintptr_t>(composite)),
                                REFMSG_SUBANIM_STRUCTURE_CHANGED);
    composite->SetupUI2();
    composite->Invalidate(PART_ALL);
}
