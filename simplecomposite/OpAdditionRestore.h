// OpAdditionRestore: the name of an added component, the mirror image of
// OpRemovalRestore. The component's object and controller go on undo, and
// come back on redo, through the host's records of the references the
// addition made; its column stays. This record carries the name: undo clears
// it, so the column is left a hole like a removed component's, and redo
// gives it back. The composite must outlive the record.
#pragma once

#include "simplecomposite/OpRemovalRestore.h"

class OpAdditionRestore : public OpRemovalRestore {
public:
    // Keeps component index's current name (none for a null one).
    OpAdditionRestore(SimpleComposite* composite, int index);
    ~OpAdditionRestore() override;
    void Restore(int isUndo) override;
    void Redo() override;
    WStr Description() override;
};
