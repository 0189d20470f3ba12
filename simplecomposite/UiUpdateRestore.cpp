#include "simplecomposite/UiUpdateRestore.h"

#include "simplecomposite/SimpleComposite.h"

UiUpdateRestore::UiUpdateRestore(SimpleComposite* c) : composite(c) {}
UiUpdateRestore::~UiUpdateRestore() = default;
void UiUpdateRestore::Restore(int) { composite->SetupUI2(); }
void UiUpdateRestore::Redo() { composite->SetupUI2(); }
WStr UiUpdateRestore::Description() { return WStr(L"UiUpdateRestore"); }
