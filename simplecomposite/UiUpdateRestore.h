// UiUpdateRestore: asks for the composite's component list to be refilled
// on undo and on redo (RefillList: the composite being edited refills it
// once, when the undo or redo has run). Its makers put one before and one
// after their changes, so that a refill asked at once still comes after
// everything else both ways (the hold undoes in reverse order of putting).
// A refill that runs out of memory leaves the list empty and does not fail
// the undo or redo.
#pragma once

#include "simplecomposite/CompositeRestore.h"

class UiUpdateRestore : public tavlo::CompositeRestore {
public:
    explicit UiUpdateRestore(SimpleComposite* composite);
    ~UiUpdateRestore() override;
    void Restore(int isUndo) override;
    void Redo() override;
    WStr Description() override;

private:
    void Refill();
};
