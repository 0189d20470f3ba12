// AssignedMtlIDRestore: the material ID given to a whole composite by
// SetMtlID. Undo puts the ID it had before back, redo the one it was given;
// both tell the dependents of a material-ID change. The record pins the
// composite, and forgets it should it be destroyed all the same.
#pragma once

#include "host/foundation/Types.h"
#include "host/refs/Hold.h"
#include "export/CompositeExport.h"

class SimpleComposite;

class COMPOSITE_API AssignedMtlIDRestore : public RestoreObj {
public:
    AssignedMtlIDRestore(SimpleComposite* composite, MtlID before, MtlID after);
    ~AssignedMtlIDRestore() override;
    void Restore(int isUndo) override;
    void Redo() override;
    WStr Description() override;
    void TargetDestroyed(ReferenceTarget* target) override;

private:
    void Put(MtlID id);

    SimpleComposite* composite;
    MtlID before;
    MtlID after;
};
