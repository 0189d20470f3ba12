// OpAdditionRestore: the column and the name of an added component. Add puts
// it before the references it makes, so it is undone after the host has
// taken the component's object and controller away again, and redone before
// they come back. Undo clears the name and, when the column is the last one
// and empty, takes the column off again (with any growth of the flag arrays
// the addition caused), so that undoing additions gives back the composite as
// it was, to the bytes it saves; a column that is not the last stays a hole.
// Redo gives the name back.
#pragma once

#include "simplecomposite/CompositeRestore.h"

#include "host/foundation/WStr.h"

class OpAdditionRestore : public CompositeRestore {
public:
    // Keeps component index's current name (none for a null one).
    OpAdditionRestore(SimpleComposite* composite, int index);
    // For component index about to be added under name.
    OpAdditionRestore(SimpleComposite* composite, int index, const wchar_t* name);
    ~OpAdditionRestore() override;
    void Restore(int isUndo) override;
    void Redo() override;
    WStr Description() override;

private:
    int index;
    WStr name;
    bool named;
    int selSize;     // the flag arrays' sizes when the record was made
    int hiddenSize;
};
