#include "simplecomposite/ToggleHiddenRestore.h"

#include "simplecomposite/ComponentTable.h"
#include "simplecomposite/SimpleComposite.h"

using tavlo::CompositeRestore;

ToggleHiddenRestore::ToggleHiddenRestore(SimpleComposite* c) : CompositeRestore(c) {}
ToggleHiddenRestore::~ToggleHiddenRestore() = default;
void ToggleHiddenRestore::Restore(int) { Toggle(); }
void ToggleHiddenRestore::Redo() { Toggle(); }
WStr ToggleHiddenRestore::Description() { return WStr(L"ToggleHiddenRestore"); }
void ToggleHiddenRestore::AddIndex(int i) { indices.Append(1, &i); }

void ToggleHiddenRestore::Toggle() {
    // An index that names no component changes nothing.
    if (!composite) return;
    tavlo::ComponentTable& table = composite->Table();
    table.ToggleHidden(indices.begin(), indices.Count());
    // Shown or hidden again, the components change what the composite shows.
    composite->Invalidate(PART_ALL);
    try {
        composite->NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE);
    } catch (...) {
        // An undo or redo that fails changes nothing: the flags go back.
        table.ToggleHidden(indices.begin(), indices.Count());
        composite->Invalidate(PART_ALL);
        throw;
    }
}
