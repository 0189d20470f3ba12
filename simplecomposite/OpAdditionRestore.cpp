#include "simplecomposite/OpAdditionRestore.h"

#include "simplecomposite/SimpleComposite.h"

OpAdditionRestore::OpAdditionRestore(SimpleComposite* c, int i)
    : CompositeRestore(c), index(i), selSize(c->selBits.GetSize()), hiddenSize(c->hiddenBits.GetSize()) {}

OpAdditionRestore::~OpAdditionRestore() = default;

void OpAdditionRestore::Restore(int) {
    if (!composite) return;
    // Whatever came after the addition is undone by now: the name there is
    // the one the addition gave, or a later one made without a record.
    const wchar_t* current = composite->ComponentName(index);
    named = current != nullptr;
    name = named ? WStr(current) : WStr();
    composite->SetOpName(index, nullptr);
    SimpleComposite& c = *composite;
    if (index != c.NumRefCols() - 1 || c.componentObjects[index] || c.componentControls[index]) return;
    c.componentObjects.SetCount(index);
    c.componentControls.SetCount(index);
    if (c.componentNames.Count() > index) c.componentNames.SetSize(index);
    // Sizes below the column count cannot come back: they were taken when
    // the column was not there yet.
    if (c.selBits.GetSize() > selSize) c.selBits.SetSize(selSize, true);
    if (c.hiddenBits.GetSize() > hiddenSize) c.hiddenBits.SetSize(hiddenSize, true);
    c.Invalidate(PART_ALL);
}

void OpAdditionRestore::Redo() {
    if (!composite) return;
    IRefArray& rows = *composite;
    SimpleComposite& c = *composite;
    const int columns = c.NumRefCols();
    const int names = c.componentNames.Count();
    if (columns <= index) rows.EnlargeAndInitializeArrays(index + 1);
    try {
        composite->SetOpName(index, named ? name.data() : nullptr);
    } catch (...) {
        // A redo that fails changes nothing: the columns it added go again
        // (shrinking allocates nothing).
        if (c.NumRefCols() > columns) {
            c.componentObjects.SetCount(columns);
            c.componentControls.SetCount(columns);
        }
        if (c.componentNames.Count() > names) c.componentNames.SetSize(names);
        throw;
    }
}

WStr OpAdditionRestore::Description() { return WStr(L"OpAdditionRestore"); }
