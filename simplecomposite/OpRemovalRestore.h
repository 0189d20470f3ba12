// OpRemovalRestore: the name of a removed component. The component's object
// and controller come back, and go again, through the host's records of the
// reference deletions; this record carries the name, which the reference
// system does not know: undo gives it back, redo clears it.
#pragma once

#include "simplecomposite/CompositeRestore.h"

class OpRemovalRestore : public tavlo::CompositeRestore {
public:
    // Keeps component index's current name: none when the name is null or
    // the component has no entry in the name table.
    OpRemovalRestore(SimpleComposite* composite, int index);
    ~OpRemovalRestore() override;
    void Restore(int isUndo) override;
    void Redo() override;
    WStr Description() override;

private:
    int index;
    WStr name;
    bool named;
};
