/*
 * Edits the columns of one composite in place: the constructor keeps references to the composite's
 * own rows, names and flag arrays, so a change made here is at once a change of the composite.
 * GrowFlags and MatchNames bring flags and names up to the number of columns. TakeOffEmptyColumns
 * and CutBack go the other way and drop what lies past a given end.
 */
#include "simplecomposite/ComponentTable.h"

#include "simplecomposite/SimpleComposite.h"

using tavlo::ComponentRecords;

namespace tavlo {

constexpr int ComponentTable::kFlagGrowth;

ComponentTable::ComponentTable(const SimpleComposite& owner, Tab<ReferenceTarget*>& objects,
                               Tab<ReferenceTarget*>& controls, NameTab& names, BitArray& selected, BitArray& hidden,
                               MtlID& assignedMtlID)
    : ComponentRecords(owner, objects, controls, selected, hidden),
      owner_(owner),
      rowObjects_(objects),
      rowControls_(controls),
      rowNames_(names),
      rowSelected_(selected),
      rowHidden_(hidden),
      assignedMtlID_(assignedMtlID) {}

ComponentTable::~ComponentTable() = default;

void ComponentTable::Place(TimeValue t, int i, Matrix3& tm, Interval* valid) const { owner_.GetOpTM(t, i, tm, valid); }

bool ComponentTable::SetSelected(int i, bool on) {
    const bool was = rowSelected_[i];
    rowSelected_.Set(i, on);
    return was;
}

void ComponentTable::ToggleHidden(const int* columns, int count) {
    // The bit array reads false and ignores writes outside itself, so an
    // index that names no component changes nothing.
    for (int k = 0; k < count; ++k) rowHidden_.Set(columns[k], !rowHidden_[columns[k]]);
}

namespace {
void Grow(BitArray& bits, int columns) {
    if (bits.GetSize() >= columns) return;
    const int missing = columns - bits.GetSize();
    // Rounds up to whole steps: with 10 bits held and 70 columns asked for, 60 are missing, (60 +
    // 63) / 64 gives one step, and the array ends at 74 bits.
    const int steps = (missing + ComponentTable::kFlagGrowth - 1) / ComponentTable::kFlagGrowth;
    bits.SetSize(bits.GetSize() + steps * ComponentTable::kFlagGrowth, true);
}
}  // namespace

void ComponentTable::GrowFlags(int columns) {
    Grow(rowSelected_, columns);
    Grow(rowHidden_, columns);
}

void ComponentTable::MatchNames() {
    const int columns = owner_.NumRefCols();
    if (rowNames_.Count() != columns) rowNames_.SetSize(columns);
}

bool ComponentTable::TakeOffEmptyColumns(int column, int names, int selSize, int hiddenSize) noexcept {
    const int columns = rowObjects_.Count();
    // The columns are looked at before anything is cut, so a false answer leaves rows, names and
    // flags as they were. The controller row may be shorter than the object row, hence the test of
    // its count.
    for (int i = column; i < columns; ++i)
        if (rowObjects_.begin()[i] || (i < rowControls_.Count() && rowControls_.begin()[i])) return false;
    CutBack(column, names);
    if (rowSelected_.GetSize() > selSize) rowSelected_.SetSize(selSize, true);
    if (rowHidden_.GetSize() > hiddenSize) rowHidden_.SetSize(hiddenSize, true);
    return true;
}

void ComponentTable::CutBack(int columns, int names) noexcept {
    if (rowObjects_.Count() > columns) rowObjects_.SetCount(columns);
    if (rowControls_.Count() > columns) rowControls_.SetCount(columns);
    if (rowNames_.Count() > names) rowNames_.SetSize(names);
}

}  // namespace tavlo
