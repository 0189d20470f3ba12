// ToggleHiddenRestore: the components an extraction hid. Undo and redo both
// flip the hidden flag of each listed component, so undo shows exactly those
// components again and redo hides them again. It sends nothing; the
// UiUpdateRestore put by the same operation refills the list. The composite
// must outlive the record.
#pragma once

#include "host/refs/Hold.h"
#include "host/foundation/Tab.h"
#include "export/CompositeExport.h"

class SimpleComposite;

class COMPOSITE_API ToggleHiddenRestore : public RestoreObj {
public:
    explicit ToggleHiddenRestore(SimpleComposite* composite);
    ~ToggleHiddenRestore() override;
    void Restore(int isUndo) override;
    void Redo() override;
    WStr Description() override;

    // Lists component i; its maker calls this as it hides the component.
    void AddIndex(int i);
    const Tab<int>& Indices() const { return indices; }

private:
    void Toggle();

    SimpleComposite* composite;
    Tab<int> indices;
};
