#include "simplecomposite/UiUpdateRestore.h"

#include "simplecomposite/SimpleComposite.h"

UiUpdateRestore::UiUpdateRestore(SimpleComposite* c) : CompositeRestore(c) {}
UiUpdateRestore::~UiUpdateRestore() = default;
void UiUpdateRestore::Restore(int) {
    if (composite) composite->RefillList();
}

void UiUpdateRestore::Redo() {
    if (composite) composite->RefillList();
}
WStr UiUpdateRestore::Description() { return WStr(L"UiUpdateRestore"); }
