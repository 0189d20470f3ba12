// OpRenameRestore: one change of a component's name by RenameOp while the
// hold is holding. Undo puts the name back and keeps the one it replaced for
// the redo.
#pragma once

#include "simplecomposite/CompositeRestore.h"

#include "host/foundation/WStr.h"

namespace tavlo {

class OpRenameRestore : public CompositeRestore {
public:
    // Keeps component index's current name (none for a null one).
    OpRenameRestore(SimpleComposite* composite, int index);
    ~OpRenameRestore() override;
    void Restore(int isUndo) override;
    void Redo() override;
    WStr Description() override;

private:
    struct Name {
        WStr text;
        bool named = false;
    };
    // Keeps the current name in keep, then puts back.
    void Swap(Name& keep, const Name& back);

    int index;
    Name undoName;
    Name redoName;
};

}  // namespace tavlo
