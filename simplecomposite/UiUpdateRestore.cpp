#include "simplecomposite/UiUpdateRestore.h"

#include "simplecomposite/SimpleComposite.h"

#include <new>

using tavlo::CompositeRestore;

UiUpdateRestore::UiUpdateRestore(SimpleComposite* c) : CompositeRestore(c) {}
UiUpdateRestore::~UiUpdateRestore() = default;
void UiUpdateRestore::Restore(int) { Refill(); }

void UiUpdateRestore::Redo() { Refill(); }

void UiUpdateRestore::Refill() {
    if (!composite) return;
    try {
        composite->RefillList();
    } catch (const std::bad_alloc&) {
        // The list is a view of the components: an undo or redo that brought
        // them back is not failed for it; the list shows none until the next
        // refill.
    }
}
WStr UiUpdateRestore::Description() { return WStr(L"UiUpdateRestore"); }
