// AssignedMtlIDRestore: the material ID given to a whole composite by
// SetMtlID. Undo puts the ID it had before back, redo the one it was given;
// both tell the dependents of a material-ID change.
#pragma once

#include "host/foundation/Types.h"
#include "simplecomposite/CompositeRestore.h"

namespace tavlo {

class AssignedMtlIDRestore : public CompositeRestore {
public:
    AssignedMtlIDRestore(SimpleComposite* composite, MtlID before, MtlID after);
    void Restore(int isUndo) override;
    void Redo() override;
    WStr Description() override;

private:
    void Put(MtlID id);

    MtlID before;
    MtlID after;
};

}  // namespace tavlo
