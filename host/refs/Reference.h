// The host's reference system: makers hold numbered references to targets,
// and every target knows its dependents (the makers that refer to it), so a
// change can be announced upward with NotifyDependents.
//
// Ownership, decided once for the whole host layer:
// - A target that nothing has ever referred to belongs to whoever made it;
//   it is freed with DeleteThis() (or DeleteMe(), which first tells its
//   dependents).
// - Once referenced, a target belongs to its references. When the host drops
//   its last reference with delete intent (DeleteReference, DeleteAllRefsFromMe,
//   ReplaceReference with deleteOld) it deletes itself: at once when no undo
//   record names it, or else when the last such record is discarded.
//   ReplaceReference without deleteOld hands the old target back to the caller.
// - An undo record of a reference change pins both targets it names (and its
//   maker, when that is a target), so an undo can always bring them back. A
//   target deleted explicitly while pinned tells the hold, whose records then
//   forget it. Any other undo record that names a target pins it the same
//   way (HoldPin when made, HoldUnpin when deleted), and forgets the target
//   in TargetDestroyed.
// - Undoing or redoing a reference change sets the slot through the maker's
//   SetReference; a maker that is a target then announces a change of every
//   part (REFMSG_CHANGE, PART_ALL) to its dependents, since what it shows may
//   have changed with the slot.
// - A target being deleted sends REFMSG_TARGET_DELETED to its dependents; a
//   dependent should drop its pointer. Any slot still pointing at the target
//   afterwards is cleared by the host through SetReference(i, nullptr).
// - A maker destroyed with references still held releases them as if by
//   DeleteAllRefsFromMe, without undo records.
// - The host refuses a reference that would close a loop (a maker that would
//   come to depend on itself) and answers REF_FAIL.
// - The host also refuses (REF_FAIL, nothing changed) a reference that would
//   make a chain of nesting levels longer than kMaxNestingLevels, so that
//   walks following nesting by recursion stay well inside the stack. Every
//   target keeps the height of the longest chain below it, updated along
//   the chain as links are made and let go, so a link costs what the chain
//   above it changes, not a walk of the graph. Undo and redo put slots back
//   as they were without the test.
#pragma once

#include "host/foundation/Interval.h"
#include "host/foundation/IOResult.h"
#include "host/foundation/PointerMap.h"
#include "host/foundation/PrefetchLine.h"
#include "host/refs/Animatable.h"
#include "host/refs/DependentList.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class ILoad;
class ISave;
class ReferenceTarget;
class RemapDir;
using RefTargetHandle = ReferenceTarget*;

// Reference messages.
constexpr RefMessage REFMSG_TARGET_DELETED = 0x20;
constexpr RefMessage REFMSG_CHANGE = 0x50;
constexpr RefMessage REFMSG_SUBANIM_STRUCTURE_CHANGED = 0x105;
constexpr RefMessage REFMSG_BEGIN_EDIT = 242;
constexpr RefMessage REFMSG_END_EDIT = 243;
constexpr RefMessage REFMSG_TEST_DEPENDENCY = 263;
constexpr RefMessage REFMSG_REMOVE_COMPONENT = 0x50001;

constexpr PartID PART_ALL = 0x800037FF;
constexpr PartID PART_TOPO = 0x1;
constexpr PartID PART_GEOM = 0x2;
constexpr PartID PART_TEXMAP = 0x4;
constexpr SClass_ID NOTIFY_ALL = 0xFFFFFFF0;

// The longest chain of nesting levels the host lets references make (see
// ReferenceTarget::NestingLevel).
constexpr int kMaxNestingLevels = 64;

class HOST_API ReferenceMaker : public Animatable {
public:
    ReferenceMaker();
    ~ReferenceMaker() override;

    virtual int NumRefs();
    virtual ReferenceTarget* GetReference(int i);
    // Called by a target this maker refers to. The part mask may be changed by
    // the callee; what it leaves there is what propagates further up.
    virtual RefResult NotifyRefChanged(const Interval& changeInt, RefTargetHandle hTarget, PartID& partID,
                                       RefMessage message, BOOL propagate) = 0;
    virtual bool IsRefTarget() { return false; }
    virtual BOOL CanTransferReference(int i);
    // The object's own data in a scene file; its references are saved and
    // restored by the host. Both answer IO_OK for an object with nothing to add.
    virtual IOResult Save(ISave* isave);
    virtual IOResult Load(ILoad* iload);

    // Makes reference i point at target. With deleteOld the previous target
    // is deleted once nothing refers to it any more. A slot past the end of
    // the table is still set (even to null), which lets a maker size its
    // table. Answers REF_FAIL, changing nothing, for a negative index, a
    // reference that would close a loop or nest levels deeper than
    // kMaxNestingLevels, or a target the maker did not take (it has no slot
    // i, or slot i does not hold that kind of target).
    RefResult ReplaceReference(int i, RefTargetHandle target, BOOL deleteOld = 1);
    RefResult MakeRefByID(Interval refInterval, int i, RefTargetHandle target);
    RefResult DeleteReference(int i);
    RefResult DeleteAllRefsFromMe();

    // True when one more link from this maker to target would make a chain
    // longer than kMaxNestingLevels, as ReplaceReference would find: a maker
    // replacing a slot in steps asks before it lets go of anything.
    bool NestsTooDeep(ReferenceTarget* target);
    // The number of reference links from this maker to target (a maker may
    // refer to the same target from several slots).
    int LinkCount(const ReferenceTarget* target) const;
    // Room for links to this many more distinct targets, for a loader that
    // knows how many are coming, so that making them does not regrow the
    // bookkeeping. May throw std::bad_alloc, changing nothing.
    void ReserveLinks(std::size_t targets) { links_.Reserve(links_.Size() + targets); }
    // For a loader putting a maker's saved references back: slot s is
    // pointed at targets[s], for each s below count whose entry is not
    // null, as ReplaceReference(s, targets[s], 1) would. The slot count is
    // asked once, and again only for a slot past what it said. A slot past
    // the count stops the restore unless growing (a maker whose slots grow
    // as they are set). done is kept at the number of leading entries
    // restored, also when SetReference throws. Answers REF_SUCCEED when every
    // entry was restored, else REF_FAIL with done at the slot that was
    // refused (past the slots, a loop, too deep, or not taken). While the hold is on,
    // each slot is a ReplaceReference of its own, with its undo record.
    RefResult RestoreReferences(ReferenceTarget* const* targets, int count, bool growing, int& done);
    // A hint for a caller about to link many targets in turn: target's entry
    // in this maker's bookkeeping and target's own list of dependents are
    // fetched ahead. Only a hint: it changes nothing.
    inline void PrefetchLink(const ReferenceTarget* target) const;

protected:
    // Stores target in slot i. Only the host's reference operations call it;
    // the links themselves are the host's bookkeeping.
    virtual void SetReference(int i, RefTargetHandle target);

private:
    // With target just stored in slot i of self (this maker as a target):
    // true, and old put back, when the link would nest levels deeper than
    // the bound.
    bool TooDeepInSlot(ReferenceTarget* self, int i, ReferenceTarget* old, ReferenceTarget* target);

    friend class ReferenceTarget;
    friend class ReferenceSystem;
    // Per target: the number of links to it, and this maker's slot in the
    // target's dependents, so that letting go costs the same however many
    // dependents the target has.
    struct Links {
        int count;
        int slot;
    };
    tavlo::PointerMap<ReferenceTarget, Links> links_;
    int undoRecords_ = 0;  // undo records naming this maker, when it is not a target
};

// Walks the dependents of a target upward. proc answers one of these.
constexpr int DEP_ENUM_CONTINUE = 0;
constexpr int DEP_ENUM_HALT = 1;
constexpr int DEP_ENUM_SKIP = 2;

class HOST_API DependentEnumProc {
public:
    virtual ~DependentEnumProc();
    virtual int proc(ReferenceMaker* rmaker) = 0;
    // True when rmaker was already visited in this walk; marks it otherwise.
    bool Visited(ReferenceMaker* rmaker);
    void ResetVisited() { visited_.clear(); }

private:
    std::vector<ReferenceMaker*> visited_;
};

class HOST_API ReferenceTarget : public ReferenceMaker {
public:
    ReferenceTarget();
    ~ReferenceTarget() override;

    bool IsRefTarget() override { return true; }
    // Clones this target for a copy of the reference hierarchy; null when it
    // cannot be cloned. Implementations clone their own references with
    // remap.CloneRef and call BaseClone.
    virtual ReferenceTarget* Clone(RemapDir& remap);
    void BaseClone(ReferenceTarget* from, ReferenceTarget* to, RemapDir& remap);

    // Announces a change to every dependent (each maker once), then, where a
    // dependent answers success and propagate is on, to its dependents.
    // A class filter other than NOTIFY_ALL reaches only dependents of that
    // super class. hTarg is the target reported; null reports this target.
    RefResult NotifyDependents(const Interval& changeInt, PartID partID, RefMessage message,
                               SClass_ID sclass = NOTIFY_ALL, BOOL propagate = 1, RefTargetHandle hTarg = nullptr);
    // Calls proc on this target, then upward on every dependent, each once.
    // Answers 1 when proc halted the walk.
    int DoEnumDependents(DependentEnumProc* proc);
    // Makes every reference to oldTarget refer to this target instead.
    // With deleteOld, oldTarget is deleted once nothing refers to it. A
    // reference that cannot be moved (a loop, too deep) stays and the answer
    // is REF_FAIL.
    RefResult TransferReferences(RefTargetHandle oldTarget, BOOL deleteOld = 0);

    // Tells the dependents that this target goes, drops its own references
    // and deletes it.
    void DeleteMe();

    // The nesting levels this target makes of a chain through it: 1 for an
    // object, 0 for anything else (controllers, modifiers, nodes). Asked
    // when the target's own references change, so a class whose answer
    // depends on what it refers to answers from its slots, and only from
    // those holding targets of some height (a link of no height is passed
    // over).
    virtual int NestingLevel() { return 0; }
    // Levels on the longest chain from this target down, itself included,
    // as the host keeps them.
    int NestingHeight() {
        if (nestHeight_ < 0) nestHeight_ = NestingLevel() + nestBelow_;
        return nestHeight_;
    }

    // How many times any target has told its dependents of anything: what
    // is built from many targets (a pick index of the scene's nodes) holds
    // while this count stays.
    static std::uint64_t AnnouncedChanges();

    // Distinct dependents, in the order in which they first referred to this.
    std::vector<ReferenceMaker*> Dependents() const;
    int NumDependentLinks() const { return dependentLinks_; }
    bool HasDependents() const { return liveDependents_ > 0; }
    // A hint for a walk over many targets that asks each for its flags or
    // HasDependents: both are fetched ahead. Only a hint: it changes nothing.
    inline void Prefetch() const;
    // True when this target is maker or a dependent of maker, at any depth:
    // a reference from maker to this target would close a loop.
    bool DependsOn(ReferenceMaker* maker) {
        if (static_cast<ReferenceMaker*>(this) == maker) return true;
        // A target that refers to nothing sits above nothing: the common
        // case of a load, which links every target before its makers.
        if (links_.Empty()) return false;
        return DependsOnAny(maker);
    }

private:
    friend class ReferenceMaker;
    friend class ReferenceSystem;
    int EnumDependents(DependentEnumProc* proc);
    // DependsOn for a target that refers to something.
    bool DependsOnAny(ReferenceMaker* maker);

    // Each dependent once, in the order of its first link; a null entry is a
    // dependent that let go, squeezed out once such entries outnumber the
    // dependents (which moves the others: compactions_ counts the moves).
    DependentList dependents_;
    int liveDependents_ = 0;
    int dependentLinks_ = 0;
    unsigned long long dependentsVersion_ = 0;
    unsigned long long compactions_ = 0;
    int pins_ = 0;           // undo records that name this target
    bool orphaned_ = false;  // the host dropped the last link with delete intent
    bool dying_ = false;
    bool deleteWhenFree_ = false;  // an owner let it go: DeleteMe once unpinned
    // The nesting heights: this target's own (-1 until asked or settled), the
    // greatest among the targets it links to, and how many of its links
    // reach a target of that height.
    int nestHeight_ = -1;
    int nestBelow_ = 0;
    int nestAtMax_ = 0;
};

inline void ReferenceMaker::PrefetchLink(const ReferenceTarget* target) const {
    links_.Prefetch(target);
#if defined(__GNUC__) || defined(__clang__)
    // A link reads the target's own links (the loop test) and writes its
    // dependents and their counts: the object's first lines.
    if (target) {
        tavlo::PrefetchLine(&target->links_);
        tavlo::PrefetchLine(&target->dependents_);
        tavlo::PrefetchLine(&target->orphaned_);
    }
#endif
}

inline void ReferenceTarget::Prefetch() const {
#if defined(__GNUC__) || defined(__clang__)
    tavlo::PrefetchLine(static_cast<const Animatable*>(this));
    tavlo::PrefetchLine(&liveDependents_);
#endif
}

// While one lives, links are made without the nesting test: for a test that
// stands for a host whose references keep no bound (the library's walks must
// hold whatever the host linked). The heights are still kept.
class HOST_API NestingUnchecked {
public:
    NestingUnchecked();
    ~NestingUnchecked();
    NestingUnchecked(const NestingUnchecked&) = delete;
    NestingUnchecked& operator=(const NestingUnchecked&) = delete;
};

// Pins target for an undo record that names it (null is ignored): a pinned
// target outlives its last reference until every pin is released.
HOST_API void HoldPin(ReferenceTarget* target);
// Releases one pin; the target goes when it was orphaned and nothing else
// pins it.
HOST_API void HoldUnpin(ReferenceTarget* target);
// For a record that owns target (a deleted scene node) and is being deleted:
// target goes (DeleteMe) now when no other record pins it, else when the
// last pin is released. The records still naming it need not be told, so
// discarding a long history stays linear.
HOST_API void HoldDeleteWhenFree(ReferenceTarget* target);

// Iterates the distinct dependents of a target; Next() answers null at the end.
class HOST_API DependentIterator {
public:
    explicit DependentIterator(ReferenceTarget* target);
    ReferenceMaker* Next();
    void Reset() { pos_ = 0; }

private:
    std::vector<ReferenceMaker*> makers_;
    std::size_t pos_ = 0;
};
