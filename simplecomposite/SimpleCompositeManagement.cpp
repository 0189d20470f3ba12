// SimpleComposite: adding, attaching, removing and extracting components.
#include "simplecomposite/SimpleComposite.h"

#include "component/ComponentIterator.h"
#include "component/ComponentWalk.h"
#include "compositebase/ComponentLock.h"
#include "compositebase/NestingDepth.h"
#include "enumerators/AmbientTmEnumerator.h"
#include "enumerators/AnyInstancesEnum.h"
#include "enumerators/NodeEnum.h"
#include "host/app/CoreInterface.h"
#include "host/app/IObjParam.h"
#include "host/foundation/PrefetchLine.h"
#include "host/refs/Hold.h"
#include "host/refs/HoldEntry.h"
#include "host/refs/HoldSuspension.h"
#include "host/refs/RemapDir.h"
#include "host/scene/AnimateSuspension.h"
#include "host/scene/Control.h"
#include "host/scene/INode.h"
#include "host/scene/SetXFormPacket.h"
#include "leaf/SimpleLeaf.h"
#include "resources/GetString.h"
#include "resources/resource.h"
#include "simplecomposite/ComponentTable.h"
#include "simplecomposite/OpAdditionRestore.h"
#include "simplecomposite/OpRemovalRestore.h"
#include "simplecomposite/ToggleHiddenRestore.h"
#include "simplecomposite/UiUpdateRestore.h"

#include <cstdint>
#include <memory>
#include <unordered_map>

using tavlo::ComponentWalk;
using tavlo::HoldEntry;
using tavlo::HoldMark;
using tavlo::NestingDepth;
using tavlo::OpAdditionRestore;
using tavlo::PrefetchLine;

namespace {

struct RemapDeleter {
    void operator()(RemapDir* remap) const { remap->DeleteThis(); }
};

// The interface id under which a leaf wrapper answers the object it wraps.
constexpr ULONG I_WRAPPED_OBJECT = 0x1340;

// A container built through its references alone may lack a name entry for
// a component; that component comes over unnamed instead of stopping the
// attach half-way.
WStr NameOf(ComponentIterator& it) {
    try {
        return it.GetComponentName();
    } catch (const TabOutOfRangeException&) {
        return WStr();
    }
}

// The name of an attach's undo entry, looked up in the string table once:
// every node added asks for it.
const wchar_t* AttachEntryName() {
    static WStr name;
    if (name.str().empty()) {
        const wchar_t* found = GetString(IDS_ATTACH);
        if (!found) return nullptr;
        name = found;
    }
    return name.data();
}

void SetTransform(Control* control, const Matrix3& parent, const Matrix3& value) {
    SetXFormPacket set(parent, value);
    control->SetValue(0, &set, 1, CTRL_ABSOLUTE);
}

}  // namespace

const wchar_t* SimpleComposite::ComponentName(int i) const {
    return i >= 0 && i < componentNames.Count() ? componentNames[i] : nullptr;
}

namespace {
// A temporary leaf deletes itself at its first DisposeTemporary(), which Add
// hands the object's base: taking one in would keep a freed pointer.
bool IsTemporaryLeaf(Object* obj) {
    // Every add asks, so the cast is kept for what answers as a leaf.
    auto* container = obj ? static_cast<IComponent*>(obj->GetInterface(I_COMPONENT)) : nullptr;
    if (!container || !container->IsLeaf()) return false;
    auto* leaf = dynamic_cast<SimpleLeaf*>(obj);
    return leaf && leaf->IsTemporary();
}
}  // namespace

namespace {
// The node form checks what it takes before it opens a hold, then hands it
// to the object form, which would check the same again. The check walks
// the references above the composite and below the object, and nothing
// changes them in between, so the node form's answer is passed on for that
// one call.
struct Checked {
    const SimpleComposite* composite = nullptr;
    const Object* obj = nullptr;
    const Control* ctrl = nullptr;
};
Checked justChecked;

// Passes a check on for one call; cleared however the call ends.
class PassCheckOn {
public:
    explicit PassCheckOn(const Checked& checked) { justChecked = checked; }
    ~PassCheckOn() { justChecked = Checked(); }
    PassCheckOn(const PassCheckOn&) = delete;
    PassCheckOn& operator=(const PassCheckOn&) = delete;
};
}  // namespace

bool SimpleComposite::CanTake(Object* obj, Control* ctrl) {
    // The host refuses a reference that would close a loop; refusing here,
    // before anything changes, keeps the component record whole.
    if (!obj || obj->DependsOn(this) || (ctrl && ctrl->DependsOn(this))) return false;
    Object* base = obj->FindBaseObject();
    if (IsTemporaryLeaf(obj) || (base != obj && IsTemporaryLeaf(base))) return false;
    return !TooDeep(obj, 0);
}

bool SimpleComposite::OfRowKind(int row, ReferenceTarget* target) {
    return row == 1 ? dynamic_cast<Control*>(target) != nullptr : dynamic_cast<Object*>(target) != nullptr;
}

bool SimpleComposite::RowsRefuse(int row, ReferenceTarget* target) {
    if (!target) return false;
    if (!OfRowKind(row, target)) return true;
    auto* obj = dynamic_cast<Object*>(target);
    if (!obj) return false;
    // A temporary leaf would be disposed of by the first walk while held.
    Object* base = obj->FindBaseObject();
    if (IsTemporaryLeaf(obj) || (base != obj && IsTemporaryLeaf(base))) return true;
    return TooDeep(obj, 0);
}

RefResult SimpleComposite::MakeRefByID(Interval interval, int row, int column, ReferenceTarget* target) {
    if (RowsRefuse(row, target)) return REF_FAIL;
    // A column grown for the reference goes again when the reference fails.
    const AdditionStart start{NumRefCols(), componentNames.Count(), selBits.GetSize(), hiddenBits.GetSize(), -1};
    try {
        return RefArrayBase::MakeRefByID(interval, row, column, target);
    } catch (...) {
        DropColumnsFrom(start);
        throw;
    }
}

RefResult SimpleComposite::ReplaceReference(int row, int column, ReferenceTarget* target, int deleteOld) {
    // Refused before the old target is dropped; the same target again is
    // nothing new.
    if (GetReference(row, column) != target && RowsRefuse(row, target)) return REF_FAIL;
    return RefArrayBase::ReplaceReference(row, column, target, deleteOld);
}

bool SimpleComposite::TooDeep(Object* obj, int shallower) {
    // The walks follow nesting by recursion: a chain of objects deeper than
    // the bound is refused where it would be made.
    NestingDepth depth;
    return depth.Above(this) + depth.Below(obj) - shallower > NestingDepth::kMax;
}

void SimpleComposite::MakeComponentNameUnique(WStr& name) {
    if (!componentNameMaker) componentNameMaker.reset(GetCOREInterface()->NewNameMaker(0));
    // The maker proposes and remembers what it proposed; a proposal that a
    // component carries already is passed over. So the component names need
    // not be fed to the maker at every request.
    do {
        componentNameMaker->MakeUniqueName(name);
    } while (componentNames.FindName(name) >= 0);
}

bool SimpleComposite::Add(TimeValue t, Object* obj, const WStr& name, Matrix3& value, Matrix3& newParent,
                          Matrix3& oldParent, Control* ctrl) {
    const bool checked = justChecked.composite == this && justChecked.obj == obj && justChecked.ctrl == ctrl;
    justChecked = Checked();
    const bool placed = table_->TakeKeptPlacement(ctrl);
    if (!checked && !CanTake(obj, ctrl)) return false;
    if (Object* base = obj->FindBaseObject()) {
        if (auto* container = static_cast<IComponent*>(base->GetInterface(I_COMPONENT))) container->DisposeTemporary();
    }
    const int n = NumRefCols();
    const bool holding = theHold.Holding();
    const AdditionStart start{n, componentNames.Count(), selBits.GetSize(), hiddenBits.GetSize(),
                              holding ? theHold.NumOpenRecords() : -1};
    Control* made = nullptr;
    // The list is refilled once the lock is off: a walk sees nothing under it.
    const ListRefillBatch batch;
    const ComponentLock lock(*this);
    try {
        // Put first, so that it is undone after the references and redone before them.
        if (holding) theHold.Put(new OpAdditionRestore(this, n));
        if (!ctrl) {
            made = NewDefaultMatrix3Controller();
            SetTransform(made, oldParent, value);
            ctrl = made;
        }
        // Both rows and the flags grow at once, so the references below only fill the column.
        EnlargeAndInitializeArrays(n + 1);
        // A new component starts unselected and visible, whatever a file, or a
        // column taken off again by an undo, left in its bits.
        selBits.Clear(n);
        hiddenBits.Clear(n);
        if (!placed) {
            const AnimateSuspension animate;
            AnimateOff();
            if (!ctrl->ChangeParents(t, oldParent, newParent, value)) SetTransform(ctrl, newParent, value);
        }
        // CanTake has measured the nesting.
        RefArrayBase::MakeRefByID(FOREVER, 0, n, obj);
        RefArrayBase::MakeRefByID(FOREVER, 1, n, ctrl);
        // The name goes to entry n even when columns were added without names.
        if (componentNames.Count() <= n) componentNames.SetSize(n + 1);
        componentNames.SetName(n, name);
        NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE, NOTIFY_ALL, 1, nullptr);
    } catch (...) {
        TakeBackAddition(start);
        if (made && !made->HasDependents()) made->DeleteThis();
        throw;
    }
    Invalidate(PART_ALL);
    return true;
}

void SimpleComposite::TakeBackAddition(const AdditionStart& start) noexcept {
    const int n = start.column;
    if (n < NumRefCols()) {
        // Let go of the two slots unrecorded and without delete intent: what
        // the caller handed in stays the caller's.
        const HoldSuspension quiet;
        for (int row = 0; row < 2; ++row)
            if (RefRow(row)[n]) ReferenceMaker::ReplaceReference(1 + 2 * n + row, nullptr, 0);
    }
    if (start.openRecords >= 0) {
        // The records left are the addition's and the controller's value
        // change: the slots are empty already, so undoing them frees nothing.
        try {
            theHold.RestoreTo(start.openRecords);
        } catch (...) {
            // Kept open: the caller's Cancel or Accept deals with them.
        }
    }
    DropColumnsFrom(start);
}

void SimpleComposite::DropColumnsFrom(const AdditionStart& start) noexcept {
    if (table_->TakeOffEmptyColumns(start.column, start.names, start.selSize, start.hiddenSize)) Invalidate(PART_ALL);
}

bool SimpleComposite::Add(TimeValue t, INode* node, Matrix3& tm, bool consume) {
    if (!node) return false;
    Object* obj = node->GetObjectRef();
    Control* ctrl = consume ? nullptr : node->GetTMController();
    if (!CanTake(obj, ctrl)) return false;
    WStr name(node->GetName());
    if (componentNames.FindName(name) >= 0) MakeComponentNameUnique(name);
    Matrix3 nodeTM = node->GetObjectTM(t);
    const ListRefillBatch batch;
    // A failure anywhere takes back the whole attach: the entry this call
    // opened is cancelled, or what it put into the caller's is undone.
    HoldMark mark;
    HoldEntry entry(!theHold.Holding());
    theHold.Put(new UiUpdateRestore(this));
    INode* parent = node->GetParentNode();
    Matrix3 parentTM = parent ? parent->GetObjectTM(t) : idTM;
    {
        // Cleared after the call too: an object form of a derived class may not take it.
        const PassCheckOn pass(Checked{this, obj, ctrl});
        static_cast<IComponent*>(this)->Add(t, obj, name, nodeTM, tm, parentTM, ctrl);
    }
    objValid.SetEmpty();
    if (consume) GetCOREInterface()->DeleteNode(node, 1, 0);
    theHold.Put(new UiUpdateRestore(this));
    mark.Done();
    entry.Accept(AttachEntryName());
    return true;
}

bool SimpleComposite::AttachObject(TimeValue t, INode* node, Matrix3& tm, bool consume) {
    if (!node) return false;
    Object* obj = node->GetObjectRef();
    auto* comp = obj ? static_cast<IComponent*>(obj->GetInterface(I_COMPONENT)) : nullptr;
    if (!comp || comp->IsLeaf()) return static_cast<IComponent*>(this)->Add(t, node, tm, consume);
    // Taking over the components of an object that holds this one would
    // close a loop (and, for this composite itself, never end). The
    // components come without the composite around them: one level less.
    if (obj->DependsOn(this) || TooDeep(obj, 1)) return false;

    AnyInstancesEnum instances;
    obj->DoEnumDependents(&instances);
    const bool shared = instances.anyInstances;
    Matrix3 nodeTM = node->GetObjectTM(t);
    // Made first: an attach that cannot walk the components fails as a whole.
    ComponentWalk it(*comp, ComponentWalk::kMustStart);
    // Each component taken changes the list; it is refilled once, at the end.
    const ListRefillBatch batch;
    // Cancelled unless accepted: a failure takes back every component added.
    HoldEntry entry;
    theHold.Put(new UiUpdateRestore(this));
    const std::unique_ptr<RemapDir, RemapDeleter> remap(NewRemapDir(false));
    // Components sharing a controller share it here too, re-parented once:
    // a second re-parenting would read the value the first one left.
    std::unordered_map<Control*, Matrix3> placed;
    for (; !it.Done(); it.Next()) {
        if (it->Hidden()) continue;
        Object* cobj = it->GetComponentObject();
        Matrix3 m;
        Control* cctrl = it->GetComponentControl();
        if (cctrl) {
            // Another instance of the attached object keeps the controllers it has.
            if (shared) cctrl = remap->CloneRef(cctrl);
            Interval valid = FOREVER;
            if (cctrl && !placed.count(cctrl)) cctrl->GetValue(t, &m, valid, CTRL_RELATIVE);
        }
        WStr cname = NameOf(*it);
        if (componentNames.FindName(cname) >= 0) MakeComponentNameUnique(cname);
        auto earlier = cctrl ? placed.find(cctrl) : placed.end();
        if (earlier != placed.end()) {
            // Already in this composite's space: re-parented from it to it.
            static_cast<IComponent*>(this)->Add(t, cobj, cname, earlier->second, tm, tm, cctrl);
            continue;
        }
        // The component's world transform: its place in the attached
        // composite, then that composite's node.
        Matrix3 world = m * nodeTM;
        if (cctrl) placed.emplace(cctrl, world);
        static_cast<IComponent*>(this)->Add(t, cobj, cname, world, tm, nodeTM, cctrl);
    }
    remap->Backpatch();
    objValid.SetEmpty();
    if (consume) GetCOREInterface()->DeleteNode(node, 1, 0);
    theHold.Put(new UiUpdateRestore(this));
    entry.Accept(GetString(IDS_ATTACH_COMPONENTS));
    return true;
}

void SimpleComposite::Remove(ComponentIterator& it) {
    const int i = it.SubObjIndex();
    if (i < 0 || i >= NumRefCols()) throw TabOutOfRangeException();
    if (theHold.Holding()) theHold.Put(new OpRemovalRestore(this, i));
    // A walk that removes components in turn, one by one or every other,
    // finds what the next removals touch already fetched.
    if (removalFetchesAhead) {
        FetchAhead(i + kExtractAhead);
        FetchAhead(i + 2 * kExtractAhead);
    }
    IRefArray& rows = *this;
    rows.DeleteReference(0, i);
    rows.DeleteReference(1, i);
    componentNames.SetName(i, nullptr);
    static_cast<IComponent*>(this)->SelectOp(i, 0);
    Invalidate(PART_ALL);
    // What the composite shows changed: an enclosing composite must know.
    NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE, NOTIFY_ALL, 1, nullptr);
}

namespace {
// Keeps a composite alive to the end of a call that may delete the node
// showing it: without an undo entry to keep the node, the composite would
// go with it half-way through the call. Released last; the composite then
// goes if nothing refers to it any more.
class KeepAlive {
public:
    explicit KeepAlive(ReferenceTarget* target) : target_(target) { HoldPin(target_); }
    ~KeepAlive() { HoldUnpin(target_); }
    KeepAlive(const KeepAlive&) = delete;
    KeepAlive& operator=(const KeepAlive&) = delete;

private:
    ReferenceTarget* target_;
};
}  // namespace

namespace {
// Resumes the view redraw a failing call suspended.
class RedrawResumer {
public:
    explicit RedrawResumer(Interface* editing) : editing_(editing) {}
    RedrawResumer(const RedrawResumer&) = delete;
    RedrawResumer& operator=(const RedrawResumer&) = delete;
    ~RedrawResumer() {
        if (editing_) editing_->ResumeViewRedraw();
    }
    void Dismiss() { editing_ = nullptr; }

private:
    Interface* editing_;
};
}  // namespace

void SimpleComposite::FetchAhead(int i) const {
    // Removing a component looks its object and controller up in this
    // composite's links and unlinks it from them: over a composite larger
    // than the caches each of those is a miss, unless asked for early.
    if (i < 0 || i >= componentObjects.Count() || i >= componentControls.Count()) return;
    ReferenceTarget* object = componentObjects.begin()[i];
    ReferenceTarget* control = componentControls.begin()[i];
    if (object) {
        PrefetchLink(object);
        PrefetchLine(object);
    }
    if (control) {
        PrefetchLink(control);
        PrefetchLine(control);
    }
}

void SimpleComposite::ExtractOperands(TimeValue t, INode* node, bool deleteWhenAllExtracted, bool hideInsteadOfRemove) {
    // The new nodes are made through the editing interface.
    IObjParam* editing = ip;
    if (!editing) return;
    // Declared first, so released after everything below that uses this.
    const KeepAlive keep(this);
    // Each component extracted changes the list; it is refilled once, at the end.
    const ListRefillBatch batch;
    Interface* core = GetCOREInterface();
    std::unique_ptr<INameMaker> names(core->NewNameMaker(1));
    // Made first: an extract that cannot walk the components fails as a whole.
    ComponentWalk it(*this, ComponentWalk::kMustStart);
    // Cancelled unless accepted: a failure takes back every node made and
    // every component removed or hidden.
    HoldEntry entry;
    std::unique_ptr<ToggleHiddenRestore> hidden;
    if (theHold.Holding()) {
        theHold.Put(new UiUpdateRestore(this));
        if (hideInsteadOfRemove) hidden.reset(new ToggleHiddenRestore(this));
    }
    bool allExtracted = true;
    bool extractedAny = false;
    editing->SuspendViewRedraw();
    RedrawResumer redraw(editing);

    const std::unique_ptr<RemapDir, RemapDeleter> remap(NewRemapDir(false));
    // A controller copy no node has taken yet.
    Control* pending = nullptr;
    try {
        for (; !it.Done(); it.Next()) {
            if (it->Hidden()) continue;
            if (!it->Selected()) {
                allExtracted = false;
                continue;
            }
            // A leaf wrapper gives the object it wraps.
            Object* obj = it->GetComponentObject();
            for (auto* inner = static_cast<Object*>(obj->GetInterface(I_WRAPPED_OBJECT)); inner && inner != obj;
                 inner = static_cast<Object*>(obj->GetInterface(I_WRAPPED_OBJECT)))
                obj = inner;
            INode* newNode = editing->CreateObjectNode(obj);
            extractedAny = true;
            const int index = it->SubObjIndex();
            FetchAhead(index + kExtractAhead);
            names->Prefetch(ComponentName(index + kExtractAhead));
            WStr name(ComponentName(index));
            names->MakeUniqueName(name);
            newNode->SetName(name);

            Control* ctrl = it->GetComponentControl();
            Control* copy = pending = remap->CloneRef(ctrl);
            Matrix3 ambient;
            AmbientTmEnumerator ambientEnum(this, node);
            DoEnumDependents(&ambientEnum);
            if (ambientEnum.TmIsValid()) ambient = ambientEnum.AmbientTm();
            Matrix3 world = ambient;
            Interval valid;
            ctrl->GetValue(t, &world, valid, CTRL_RELATIVE);
            if (copy) {
                copy->ChangeParents(t, ambient, idTM, world);
                newNode->SetTMController(copy);
                pending = nullptr;
            } else if (Control* own = newNode->GetTMController()) {
                // A controller that cannot be cloned: the node's own one takes the place.
                SetTransform(own, idTM, world);
            }
            newNode->TransformChanged();

            if (hideInsteadOfRemove) {
                SelectOp(index, 0);
                if (hidden) hidden->AddIndex(index);
                HideOp(index, 1);
            } else {
                // Remove deselects the component itself, with one record of
                // its flag; what the component's object holds is deselected
                // here, while the object is still in its column.
                ClearInnerSelection(index);
                // This walk fetches ahead for itself.
                removalFetchesAhead = false;
                Remove(*it);
                removalFetchesAhead = true;
                // A derived class's Remove may leave the flag to its caller.
                if (selBits[index]) SelectOp(index, 0);
            }
        }
    } catch (...) {
        // The hold's entry takes back the rest; these two it does not hold.
        if (pending && !pending->HasDependents()) pending->DeleteThis();
        if (hidden) hidden->Restore(1);
        throw;
    }
    remap->Backpatch();
    names.reset();

    if (theHold.Holding()) {
        if (hidden) theHold.Put(hidden.release());
        theHold.Put(new UiUpdateRestore(this));
    }
    // Nothing extracted (no visible component) leaves nothing to delete the
    // node for: it would go with whatever hidden components it still shows.
    if (allExtracted && extractedAny && deleteWhenAllExtracted) {
        NodeEnum holder(this);
        DoEnumDependents(&holder);
        if (holder.NodeIsValid()) core->DeleteNode(holder.Node(), 1, 0);
    }
    // Part of the extract: a list that cannot show the result fails it.
    if (ip) SetupUI2();
    // This call began the hold, so it closes it, holding or not.
    entry.Accept(GetString(IDS_EXTRACT));
    Invalidate(PART_ALL);
    // Hidden components change what the composite shows as removed ones do.
    if (hideInsteadOfRemove) NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE, NOTIFY_ALL, 1, nullptr);
    redraw.Dismiss();
    (ip ? ip : editing)->ResumeViewRedraw();
    NotifyDependents(FOREVER, static_cast<PartID>(reinterpret_cast<std::uintptr_t>(this)),
                     REFMSG_SUBANIM_STRUCTURE_CHANGED, NOTIFY_ALL, 1, nullptr);
    core->RedrawViews(t, REDRAW_NORMAL, nullptr);
}
