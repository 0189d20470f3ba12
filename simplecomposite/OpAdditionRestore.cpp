#include "simplecomposite/OpAdditionRestore.h"

#include "simplecomposite/ComponentTable.h"
#include "simplecomposite/SimpleComposite.h"

namespace tavlo {

OpAdditionRestore::OpAdditionRestore(SimpleComposite* c, int i)
    : CompositeRestore(c),
      index(i),
      selSize(c->Table().SelectedBits().GetSize()),
      hiddenSize(c->Table().HiddenFlags().GetSize()) {}

OpAdditionRestore::~OpAdditionRestore() = default;

void OpAdditionRestore::Restore(int) {
    if (!composite) return;
    // Whatever came after the addition is undone by now: the name there is
    // the one the addition gave, or a later one made without a record.
    const wchar_t* current = composite->ComponentName(index);
    named = current != nullptr;
    name = named ? WStr(current) : WStr();
    composite->SetOpName(index, nullptr);
    if (index != composite->NumRefCols() - 1) return;
    // Sizes below the column count cannot come back: they were taken when
    // the column was not there yet.
    if (composite->Table().TakeOffEmptyColumns(index, index, selSize, hiddenSize)) composite->Invalidate(PART_ALL);
}

void OpAdditionRestore::Redo() {
    if (!composite) return;
    IRefArray& rows = *composite;
    tavlo::ComponentTable& table = composite->Table();
    const int columns = composite->NumRefCols();
    const int names = table.Names().Count();
    if (columns <= index) rows.EnlargeAndInitializeArrays(index + 1);
    try {
        composite->SetOpName(index, named ? name.data() : nullptr);
    } catch (...) {
        // A redo that fails changes nothing: the columns it added go again
        // (shrinking allocates nothing).
        table.CutBack(columns, names);
        throw;
    }
}

WStr OpAdditionRestore::Description() { return WStr(L"OpAdditionRestore"); }

}  // namespace tavlo
