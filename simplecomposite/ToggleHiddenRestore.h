// ToggleHiddenRestore: the components an extraction hid. Undo and redo both
// flip the hidden flag of each listed component, so undo shows exactly those
// components again and redo hides them again. Both invalidate the composite
// and announce the change to its dependents; the UiUpdateRestore put by the
// same operation refills the list.
#pragma once

#include "host/foundation/Tab.h"
#include "simplecomposite/CompositeRestore.h"

class ToggleHiddenRestore : public tavlo::CompositeRestore {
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

    Tab<int> indices;
};
