/*
 * Copies the name at construction, so the record must be made before the name is cleared. A
 * separate flag lets undo put back a null name as null, not as empty text.
 */
#include "simplecomposite/OpRemovalRestore.h"

#include "simplecomposite/SimpleComposite.h"

using tavlo::CompositeRestore;

OpRemovalRestore::OpRemovalRestore(SimpleComposite* c, int i)
    : CompositeRestore(c), index(i), name(c->ComponentName(i)), named(c->ComponentName(i) != nullptr) {}
OpRemovalRestore::~OpRemovalRestore() = default;
void OpRemovalRestore::Restore(int) {
    if (composite) composite->SetOpName(index, named ? name.data() : nullptr);
}

void OpRemovalRestore::Redo() {
    if (composite) composite->SetOpName(index, nullptr);
}
WStr OpRemovalRestore::Description() { return WStr(L"OpRemovalRestore"); }
