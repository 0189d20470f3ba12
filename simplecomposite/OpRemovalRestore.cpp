#include "simplecomposite/OpRemovalRestore.h"

#include "simplecomposite/SimpleComposite.h"

OpRemovalRestore::OpRemovalRestore(SimpleComposite* c, int i)
    : composite(c), index(i), name(c->ComponentName(i)), named(c->ComponentName(i) != nullptr) {}
OpRemovalRestore::~OpRemovalRestore() = default;
void OpRemovalRestore::Restore(int) { composite->SetOpName(index, named ? name.data() : nullptr); }
void OpRemovalRestore::Redo() { composite->SetOpName(index, nullptr); }
WStr OpRemovalRestore::Description() { return WStr(L"OpRemovalRestore"); }
