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
    if (rows.NumRefCols() <= index) rows.EnlargeAndInitializeArrays(index + 1);
    composite->SetOpName(index, named ? name.data() : nullptr);
}

WStr OpAdditionRestore::Description() { return WStr(L"OpAdditionRestore"); }
