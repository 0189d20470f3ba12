#include "simplecomposite/ToggleHiddenRestore.h"

#include "simplecomposite/SimpleComposite.h"

ToggleHiddenRestore::ToggleHiddenRestore(SimpleComposite* c) : composite(c) {}
ToggleHiddenRestore::~ToggleHiddenRestore() = default;
void ToggleHiddenRestore::Restore(int) { Toggle(); }
void ToggleHiddenRestore::Redo() { Toggle(); }
WStr ToggleHiddenRestore::Description() { return WStr(L"ToggleHiddenRestore"); }
void ToggleHiddenRestore::AddIndex(int i) { indices.Append(1, &i); }

void ToggleHiddenRestore::Toggle() {
    // The bit array reads false and ignores writes outside itself, so an
    // index that names no component changes nothing.
    BitArray& hidden = composite->hiddenBits;
    for (int i : indices) hidden.Set(i, !hidden[i]);
}
