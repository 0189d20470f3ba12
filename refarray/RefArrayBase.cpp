#include "refarray/RefArrayBase.h"

#include "host/foundation/Exceptions.h"
#include "host/refs/RemapDir.h"

#include <cassert>
#include <limits>

RefArrayBase::RefArrayBase() = default;
RefArrayBase::~RefArrayBase() = default;

int RefArrayBase::NumRefCols() const {
    const Tab<ReferenceTarget*>& row = RefRow(0);
    return row.HasTable() ? row.Count() : 0;
}

int RefArrayBase::TotalRefs() const { return NumRefRows() * NumRefCols() + ArrayOffset(); }
IRefArray* RefArrayBase::InnerArray() const { return nullptr; }
int RefArrayBase::InnerArrayStart() const { return 0; }

int RefArrayBase::InnerArrays() const {
    IRefArray* inner = InnerArray();
    return inner ? inner->NumRefRows() : 0;
}

int RefArrayBase::Remap(int, int column) const { return InnerArrays() * column; }
int RefArrayBase::ArrayOffset() const { return 1; }
bool RefArrayBase::IsSubArrayIndex(int i) { return i < ArrayOffset(); }
ReferenceTarget* RefArrayBase::GetSubArrayReference(int i) { return ShapeObject::GetReference(i); }
void RefArrayBase::SetSubArrayReference(int i, ReferenceTarget* target) { ShapeObject::SetReference(i, target); }

bool RefArrayBase::RowColumnIndex(int i, int& row, int& column) {
    if (IsSubArrayIndex(i)) return false;
    const int rows = NumRefRows();
    assert(rows > 0 && "a reference array has at least one row");
    // The host asks for every slot of a large array in turn: one division.
    const int at = i - ArrayOffset();
    column = at / rows;
    row = at - column * rows;
    return true;
}

bool RefArrayBase::FlatIndex(int row, int column, int& flat) const {
    // A bad row would otherwise land on another row's entry, and a negative
    // column on the base's own references.
    const int rows = NumRefRows();
    if (row < 0 || row >= rows || column < 0) return false;
    const long long index = ArrayOffset() + static_cast<long long>(column) * rows + row;
    // The whole column must stay numbered: NumRefs() is an int.
    if (index + rows - row > std::numeric_limits<int>::max()) return false;
    flat = static_cast<int>(index);
    return true;
}

Tab<ReferenceTarget*>& RefArrayBase::CheckedRow(int row) {
    if (row < 0 || row >= NumRefRows()) throw TabOutOfRangeException();
    return RefRow(row);
}

ReferenceTarget* RefArrayBase::GetReference(int row, int column) { return CheckedRow(row)[column]; }

void RefArrayBase::SetReference(int row, int column, ReferenceTarget* target) {
    // Checked before anything grows: a bad place fails without side effects.
    int flat = 0;
    if (!FlatIndex(row, column, flat)) throw TabOutOfRangeException();
    EnlargeAndInitializeArrays(column + 1);
    RefRow(row)[column] = target;
}

RefResult RefArrayBase::MakeRefByID(Interval, int row, int column, ReferenceTarget* target) {
    int flat = 0;
    if (!FlatIndex(row, column, flat)) return REF_FAIL;
    return ReferenceMaker::ReplaceReference(flat, target, 1);
}

RefResult RefArrayBase::ReplaceReference(int row, int column, ReferenceTarget* target, int deleteOld) {
    if (GetReference(row, column) == target) return REF_SUCCEED;
    // A target the host will refuse (it would close a loop or nest too
    // deep) is refused before the old one is dropped, so that a failure
    // loses nothing.
    if (target && (target->DependsOn(this) || NestsTooDeep(target))) return REF_FAIL;
    if (deleteOld) {
        // The lock bit keeps target alive should dropping the old reference
        // take its last link away.
        if (target && !target->TestAFlag(A_LOCK_TARGET)) {
            target->SetAFlag(A_LOCK_TARGET);
            DeleteReference(row, column);
            target->ClearAFlag(A_LOCK_TARGET);
        } else {
            DeleteReference(row, column);
        }
    }
    if (!target) return REF_SUCCEED;
    if (deleteOld) return MakeRefByID(FOREVER, row, column, target);
    // MakeRefByID replaces with delete intent; without deleteOld the old
    // target is handed back to the caller instead.
    int flat = 0;
    FlatIndex(row, column, flat);  // in the table: GetReference has checked the place
    return ReferenceMaker::ReplaceReference(flat, target, 0);
}

RefResult RefArrayBase::DeleteReference(int row, int column) {
    int flat = 0;
    if (!FlatIndex(row, column, flat)) return REF_FAIL;
    return ReferenceMaker::DeleteReference(flat);
}

int RefArrayBase::CanTransferReference(int, int) { return 1; }

bool RefArrayBase::FindRef(ReferenceTarget* target, int& row, int& column) {
    const int rows = NumRefRows();
    const int columns = NumRefCols();
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            if (GetReference(r, c) == target) {
                row = r;
                column = c;
                return true;
            }
        }
    }
    return false;
}

void RefArrayBase::CloneRefs(ReferenceMaker* to, RemapDir& remap) {
    if (!to) return;
    const int n = NumRefs();
    to->ReplaceReference(n - 1, nullptr, 1);
    for (int i = 0; i < n; ++i) to->ReplaceReference(i, remap.CloneRef(GetReference(i)), 1);
}

SClass_ID RefArrayBase::SuperClassID() { return SHAPE_CLASS_ID; }

void* RefArrayBase::GetInterface(ULONG id) {
    if (id == I_REFARRAY) return static_cast<IRefArray*>(this);
    return ShapeObject::GetInterface(id);
}

int RefArrayBase::NumSubs() { return NumRefRows() * NumRefCols() + 1; }

Animatable* RefArrayBase::SubAnim(int i) {
    if (i < 1) return ShapeObject::SubAnim(i);
    return GetReference(i);
}

WStr RefArrayBase::SubAnimName(int i) {
    if (i < 1) return ShapeObject::SubAnimName(i);
    int row = -1, column = -1;
    RowColumnIndex(i, row, column);
    WStr name;
    name.printf(L"Row %d, Column %d", row, column);
    return name;
}

int RefArrayBase::NumRefs() { return TotalRefs(); }

ReferenceTarget* RefArrayBase::GetReference(int i) {
    int row = 0, column = 0;
    if (!RowColumnIndex(i, row, column)) return GetSubArrayReference(i);
    return RefRow(row)[column];
}

void RefArrayBase::SetReference(int i, ReferenceTarget* target) {
    int row = 0, column = 0;
    if (!RowColumnIndex(i, row, column)) {
        SetSubArrayReference(i, target);
        return;
    }
    static_cast<IRefArray*>(this)->SetReference(row, column, target);
}

const wchar_t* RefArrayBase::GetObjectName() { return L"Object"; }
void RefArrayBase::InitNodeName(WStr& s) { s = L"Shape"; }
INode* RefArrayBase::GetBranchINode(TimeValue, INode* node, int, bool) { return node; }
int RefArrayBase::HasUVW(int mapChannel) { return mapChannel == 1 ? HasUVW() : 0; }
int RefArrayBase::HasUVW() { return ShapeObject::GetGenUVs() ? 1 : 0; }

void RefArrayBase::SetGenUVW(int mapChannel, BOOL sw) {
    if (mapChannel == 1) SetGenUVW(sw);
}

void RefArrayBase::SetGenUVW(BOOL sw) { ShapeObject::SetGenUVs(sw != 0); }
int RefArrayBase::NumMapsUsed() { return NumMapChannels(); }
