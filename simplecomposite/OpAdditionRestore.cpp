#include "simplecomposite/OpAdditionRestore.h"

OpAdditionRestore::OpAdditionRestore(SimpleComposite* c, int i) : OpRemovalRestore(c, i) {}
OpAdditionRestore::~OpAdditionRestore() = default;
void OpAdditionRestore::Restore(int) { OpRemovalRestore::Redo(); }
void OpAdditionRestore::Redo() { OpRemovalRestore::Restore(1); }
WStr OpAdditionRestore::Description() { return WStr(L"OpAdditionRestore"); }
