// OpAdditionRestore: the column and the name of an added component. Add puts
// it before the references it makes, so it is undone after the host has
// taken the component's object and controller away again, and redone before
// they come back. Undo clears the name and, when the column is the last one
// and empty, takes the column off again (with any growth of the flag arrays
// the addition caused), so that undoing additions gives back the composite as
// it was, to the bytes it saves; a column that is not the last stays a hole.
// Redo gives back the name the component had when it was undone, taken
// then, so that an addition costs no copy of its name.
#pragma once

#include "simplecomposite/CompositeRestore.h"

#include "host/foundation/WStr.h"

namespace tavlo {

class OpAdditionRestore : public CompositeRestore {
public:
    // For component index, added (or about to be added) to composite.
    OpAdditionRestore(SimpleComposite* composite, int index);
    ~OpAdditionRestore() override;
    void Restore(int isUndo) override;
    void Redo() override;
    WStr Description() override;

private:
    int index;
    WStr name;           // taken by the undo
    bool named = false;  // whether the component had a name then
    int selSize;         // the flag arrays' sizes when the record was made
    int hiddenSize;
};

}  // namespace tavlo
