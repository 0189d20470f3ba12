// OpSelectionRestore: one change of one component's selected flag. Made just
// before the change, it keeps the flag as it was; undo puts it back and keeps
// the flag it replaced for the redo, so any number of undo and redo steps
// alternate correctly. It holds that one flag, not a copy of the selection:
// a record costs the same whatever the number of components, and the flag
// arrays keep the size they have (never below one bit per column). Both
// directions send the selection change (part 0x10) and message 0x105, refill
// the list and invalidate the composite.
#pragma once

#include "simplecomposite/CompositeRestore.h"

class OpSelectionRestore : public tavlo::CompositeRestore {
public:
    // Keeps component index's selected flag (clear for an index outside the flags).
    OpSelectionRestore(SimpleComposite* composite, int index);
    ~OpSelectionRestore() override;
    void Restore(int isUndo) override;
    void Redo() override;
    WStr Description() override;

    int Index() const { return index; }

private:
    // Keeps the current flag in keep, then puts back.
    void Swap(bool& keep, bool back);

    int index;
    bool undoSel;
    bool redoSel = false;
};
