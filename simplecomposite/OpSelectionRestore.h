// OpSelectionRestore: one change of the composite's selected flags. Made
// just before the change, it keeps the flags as they were; undo and redo
// swap whole bit arrays, so any number of undo and redo steps alternate
// correctly. Both send the selection change (part 0x10) and message 0x105,
// refill the list and invalidate the composite. The composite must outlive
// the record.
#pragma once

#include "host/foundation/BitArray.h"
#include "host/refs/Hold.h"
#include "export/CompositeExport.h"

class SimpleComposite;

class COMPOSITE_API OpSelectionRestore : public RestoreObj {
public:
    explicit OpSelectionRestore(SimpleComposite* composite);
    ~OpSelectionRestore() override;
    void Restore(int isUndo) override;
    void Redo() override;
    WStr Description() override;

private:
    // Keeps the current flags in keep, then puts back.
    void Swap(BitArray& keep, const BitArray& back);

    SimpleComposite* composite;
    BitArray undoSel;
    BitArray redoSel;
};
