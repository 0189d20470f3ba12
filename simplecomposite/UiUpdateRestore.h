// UiUpdateRestore: refills the composite's component list on undo and on
// redo. Its makers put one before and one after their changes, so that the
// list is refilled after everything else both ways (the hold undoes in
// reverse order of putting). The composite must outlive the record.
#pragma once

#include "host/refs/Hold.h"
#include "export/CompositeExport.h"

class SimpleComposite;

class COMPOSITE_API UiUpdateRestore : public RestoreObj {
public:
    explicit UiUpdateRestore(SimpleComposite* composite);
    ~UiUpdateRestore() override;
    void Restore(int isUndo) override;
    void Redo() override;
    WStr Description() override;

private:
    SimpleComposite* composite;
};
