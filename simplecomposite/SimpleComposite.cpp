#include "simplecomposite/SimpleComposite.h"

#include "compositebase/NestingDepth.h"
#include "compositebase/NestingWalk.h"
#include "host/app/IObjParam.h"
#include "host/refs/Hold.h"
#include "host/refs/RemapDir.h"
#include "host/scene/Control.h"
#include "host/windows/WinApi.h"
#include "leaf/SimpleLeaf.h"
#include "resources/GetString.h"
#include "resources/resource.h"
#include "simplecomposite/ComponentTable.h"
#include "simplecomposite/CompositeLoadFixUp.h"
#include "simplecomposite/GeometryCache.h"
#include "simplecomposite/OpRenameRestore.h"
#include "simplecomposite/SimpleCompositeIterator.h"
#include "simplecomposite/SimpleCompositeReverseIterator.h"

#include <cassert>
#include <memory>
#include <new>

using tavlo::ComponentRecords;
using tavlo::CompositeLoadFixUp;
using tavlo::NestingDepth;
using tavlo::NestingWalk;
using tavlo::OpRenameRestore;

// Defined here as well, so that the DLL exports it: a plug-in that binds
// it by reference (std::min, a test's EXPECT_EQ) imports it on Windows.
constexpr int SimpleComposite::kExtractAhead;

SimpleComposite::SimpleComposite()
    : table_(std::make_unique<tavlo::ComponentTable>(*this, componentObjects, componentControls, componentNames,
                                                     selBits, hiddenBits, assignedMtlID)),
      cache_(std::make_unique<tavlo::GeometryCache>(
          *this, tavlo::GeometryCache::Named{objValid, meshCache, meshValid, shapeValid, operandFlags, classifying,
                                             bboxCache, bboxValid})) {}

SimpleComposite::~SimpleComposite() {
    // Deleted while its parameters are open (its node deleted, its creation
    // undone): nothing may go on pointing at it (a drag in progress is
    // cancelled with its tools).
    if (editObj == this) LetGoOfEditing();
    ForgetPendingClone();
    ClearDisplayItems();
    if (CompositeLoadFixUp* fixUp = table_->PendingFixUp()) fixUp->Forget(this);
    DeleteAllRefsFromMe();
}

void SimpleComposite::GetClassName(WStr& s) const { s = L"SimpleComposite"; }

void SimpleComposite::FreeCaches() {
    const NestingWalk level(this);
    if (!level.Allowed()) return;
    ComponentIterator* it = MakeIterator();
    if (!it) return;
    for (it->First(); !it->IsDone(); it->Next()) {
        Object* object = it->GetComponentObject();
        if (Object* base = object ? object->FindBaseObject() : nullptr) base->FreeCaches();
    }
    it->DeleteThis();
}

void* SimpleComposite::GetInterface(ULONG id) {
    if (id == I_COMPONENT) return static_cast<IComponent*>(this);
    if (id == I_SUBMTLAPI || id == I_COMPOSITE_SUBMTL) return static_cast<ICompositeSubMtlAPI*>(this);
    return RefArrayBase::GetInterface(id);
}

WStr SimpleComposite::SubAnimName(int i) {
    if (IsSubArrayIndex(i)) return RefArrayBase::SubAnimName(i);
    int row = 0, column = 0;
    RowColumnIndex(i, row, column);
    if (row > 1) return RefArrayBase::SubAnimName(i);
    // Columns grown by the reference system alone have no name yet; the host
    // asks for track names at any time, so they show unnamed.
    WStr name = column < componentNames.Count() ? GetOpName(column) : WStr();
    if (row == 1) name += WStr(L" (controller)");
    return name;
}

const wchar_t* SimpleComposite::GetObjectName() { return GetString(IDS_BLOCK); }

void SimpleComposite::InitNodeName(WStr& s) { s = GetString(IDS_BLOCK); }

int SimpleComposite::NumRefRows() const { return 2; }
int SimpleComposite::NumRefCols() const { return componentObjects.HasTable() ? componentObjects.Count() : 0; }
int SimpleComposite::ArrayOffset() const { return 1; }
bool SimpleComposite::IsSubArrayIndex(int i) { return i < 1; }
int SimpleComposite::NumRefs() { return 1 + 2 * NumRefCols(); }

ReferenceTarget* SimpleComposite::GetReference(int i) {
    if (i < 1) return GetSubArrayReference(i);
    // Column (i - 1) / 2, row (i - 1) % 2; a bad column throws as the row does.
    const int at = i - 1;
    return ((at & 1) ? componentControls : componentObjects)[at >> 1];
}

void SimpleComposite::SetReference(int i, ReferenceTarget* target) {
    if (i < 1) {
        SetSubArrayReference(i, target);
        return;
    }
    const int at = i - 1;
    const int row = at & 1;
    const int column = at >> 1;
    if (CompositeLoadFixUp* pendingFixUp = table_->PendingFixUp()) {
        // The load's own restoring, slot after slot: the rows were sized
        // once from the file's count (and the flags follow at the end of the
        // load), the classification is the file's, and nothing is displayed
        // yet. Only a slot past the count takes the general path and grows.
        // Any kind of target is taken: the fix-up makes a hole of a wrong one.
        // The rows are this class's own: no call per slot to reach them.
        Tab<ReferenceTarget*>& slots = row == 1 ? componentControls : componentObjects;
        if (column < slots.Count() && !theHold.RestoreOrRedoing()) {
            if (target) pendingFixUp->Stored(this, row, target);
            if (row != 1 && displayItems.length() != 0) DropDisplayItems();
            slots[column] = target;
            return;
        }
    } else if (target && !OfRowKind(row, target)) {
        return;
    } else if (NestingDepth::Deepens(this, target) && !theHold.RestoreOrRedoing()) {
        return;  // nests too deep: not taken either (an undo puts back what was)
    }
    static_cast<IRefArray*>(this)->SetReference(row, column, target);
}

const Tab<ReferenceTarget*>& SimpleComposite::RefRow(int row) const {
    return row == 1 ? componentControls : componentObjects;
}

Tab<ReferenceTarget*>& SimpleComposite::RefRow(int row) { return row == 1 ? componentControls : componentObjects; }

void SimpleComposite::EnlargeAndInitializeArrays(int columns) {
    if (NumRefCols() < columns) {
        // Room in every row first: should that fail, no row has grown.
        for (int r = 0; r < NumRefRows(); ++r) RefRow(r).Reserve(columns);
        for (int r = 0; r < NumRefRows(); ++r) RefRow(r).SetCount(columns);
    }
    table_->GrowFlags(columns);
    // Both rows grow together: component i is column i of each.
    assert(componentObjects.Count() == componentControls.Count());
}

void SimpleComposite::SetReference(int row, int column, ReferenceTarget* target) {
    // The object a display item points into may be on its way out.
    if (row != 1) DropDisplayItems();
    // A column is a component while it has both its object and its controller.
    auto member = [this](int i) { return i >= 0 && i < NumRefCols() && componentObjects[i] && componentControls[i]; };
    const bool edited = editObj == this;
    const bool wasMember = edited && member(column);
    RefArrayBase::SetReference(row, column, target);
    // The list shows the components, whoever changed them.
    if (edited && member(column) != wasMember) RefillList();
    CompositeLoadFixUp* pendingFixUp = table_->PendingFixUp();
    if (pendingFixUp && target) pendingFixUp->Stored(this, row, target);
    // What was built from the components is stale, whoever changed a slot:
    // the composite itself, an undo or redo, or a plug-in filling the rows
    // through the reference system. Only the load's own restoring keeps the
    // classification the file gave.
    if (!pendingFixUp || theHold.RestoreOrRedoing()) Invalidate(PART_ALL);
}

void SimpleComposite::CopyComponentState(SimpleComposite& dest) const {
    dest.componentNames = componentNames;
    dest.selBits.SetSize(selBits.GetSize());
    dest.selBits = selBits;
    dest.hiddenBits.SetSize(hiddenBits.GetSize());
    dest.hiddenBits = hiddenBits;
}

ReferenceTarget* SimpleComposite::Clone(RemapDir& remap) {
    const NestingWalk level(this);
    if (!level.Allowed()) return nullptr;
    auto* clone = new (std::nothrow) SimpleComposite();
    if (!clone) return nullptr;
    clone->CopyBaseData(*this);
    static_cast<IRefArray*>(this)->CloneRefs(clone, remap);
    CopyComponentState(*clone);
    return clone;
}

void SimpleComposite::Clone(SimpleComposite* dest, RemapDir& remap) {
    if (!dest) return;
    // Notifications sent while the references are copied must not empty the
    // destination's caches half-way.
    dest->classifying = true;
    dest->CopyBaseData(*this);
    static_cast<IRefArray*>(this)->CloneRefs(dest, remap);
    CopyComponentState(*dest);
    dest->classifying = false;
    dest->Invalidate(PART_ALL);
}

void SimpleComposite::DisposeTemporary() {}

ComponentIterator* SimpleComposite::MakeIterator() {
    return SimpleCompositeIterator::CreateSimpleCompositeIterator(this);
}

ComponentIterator* SimpleComposite::MakeReverseIterator() {
    return new (std::nothrow) SimpleCompositeReverseIterator(this);
}

Object* SimpleComposite::MakeLeaf(Object* obj, bool replace) { return SimpleLeaf::CreateLeaf(obj, replace, false); }

bool SimpleComposite::IsLeaf() { return false; }

void SimpleComposite::GetOpTM(TimeValue t, int i, Matrix3& tm, Interval* valid) const {
    auto* control = static_cast<Control*>(componentControls[i]);
    // A hole has no transform of its own: tm stays as given.
    if (!control) return;
    Interval local;
    control->GetValue(t, &tm, valid ? *valid : local, CTRL_RELATIVE);
}

const ComponentRecords* SimpleComposite::Records() const { return table_.get(); }

void SimpleComposite::Invalidate(const PartID& partID) { cache_->Invalidate(partID); }

bool SimpleComposite::IsSubObjSelected(int i) { return selBits[i]; }

bool SimpleComposite::IsSubObjHidden(int i) { return hiddenBits[i]; }

void SimpleComposite::RenameOp(int i, const wchar_t* name) {
    // Only a column that exists can be named; a rename of any other changes nothing to undo.
    if (theHold.Holding() && i >= 0 && i < NumRefCols()) theHold.Put(new OpRenameRestore(this, i));
    SetOpName(i, name);
}

void SimpleComposite::SetOpName(int i, const wchar_t* name) {
    // Columns grown through the reference system have no name entry yet.
    if (i >= componentNames.Count() && i < NumRefCols()) componentNames.SetSize(i + 1);
    componentNames.SetName(i, name);
}

WStr SimpleComposite::GetOpName(int i) { return WStr(componentNames[i]); }
