#include "host/refs/Reference.h"

#include "host/refs/Hold.h"
#include "host/refs/HoldSuspension.h"
#include "host/refs/RemapDir.h"

#include <algorithm>
#include <atomic>
#include <iterator>
#include <memory>
#include <utility>

// The bookkeeping behind references: links both ways, undo pins and the
// deletion of targets that nothing refers to any more.
class ReferenceSystem {
public:
    // self: maker when it is a target (its heights are kept), else null.
    static ReferenceTarget* AsTarget(ReferenceMaker* maker) {
        return maker->IsRefTarget() ? static_cast<ReferenceTarget*>(maker) : nullptr;
    }

    static void Link(ReferenceMaker* maker, ReferenceTarget* target) { Link(maker, target, AsTarget(maker)); }
    static void Link(ReferenceMaker* maker, ReferenceTarget* target, ReferenceTarget* self) {
        bool first = false;
        ReferenceMaker::Links& link = maker->links_.Insert(target, ReferenceMaker::Links{0, -1}, first);
        if (first) {
            try {
                // The list holds two without allocating: a node and whatever
                // holds its object (a composite, a modifier) are the common pair.
                target->dependents_.push_back(maker);
            } catch (...) {
                maker->links_.Erase(target);
                throw;
            }
            link.slot = static_cast<int>(target->dependents_.size()) - 1;
            ++target->liveDependents_;
        }
        ++link.count;
        ++target->dependentLinks_;
        ++target->dependentsVersion_;
        target->orphaned_ = false;
        if (self) Gain(self, target->NestingHeight(), 1);
    }

    // Removes one link; the maker stops being a dependent with its last. A
    // maker being destroyed is no target any more: it keeps no heights.
    static void Unlink(ReferenceMaker* maker, ReferenceTarget* target) { Unlink(maker, target, AsTarget(maker)); }
    static void Unlink(ReferenceMaker* maker, ReferenceTarget* target, ReferenceTarget* up) {
        ReferenceMaker::Links* found = maker->links_.Find(target);
        if (!found) return;
        --target->dependentLinks_;
        ++target->dependentsVersion_;
        if (--found->count > 0) {
            if (up) Lose(up, target->NestingHeight(), 1);
            return;
        }
        const auto slot = static_cast<std::size_t>(found->slot);
        maker->links_.Erase(target);
        auto& deps = target->dependents_;
        deps[slot] = nullptr;
        --target->liveDependents_;
        while (!deps.empty() && !deps.back()) deps.pop_back();
        const std::size_t live = static_cast<std::size_t>(target->liveDependents_);
        // Not while the target goes: its walks over the list go by position.
        if (deps.size() > 16 && deps.size() - live > live && !target->dying_) Compact(target);
        if (up) Lose(up, target->NestingHeight(), 1);
    }

    // ---- Nesting heights ----
    // Each target keeps the greatest height among what it links to and how
    // many links reach it; its own height is its level on top. Gain and Lose
    // keep the first two for links that come and go at a height; Settle
    // brings the target's height up to date after an operation on its slots
    // and Spread carries a change up the dependents as far as it goes.

    static void Gain(ReferenceTarget* m, int height, int links) {
        if (height <= 0) return;
        if (height > m->nestBelow_) {
            m->nestBelow_ = height;
            m->nestAtMax_ = links;
        } else if (height == m->nestBelow_) {
            m->nestAtMax_ += links;
        }
    }

    static void Lose(ReferenceTarget* m, int height, int links) {
        if (height <= 0 || height != m->nestBelow_) return;
        m->nestAtMax_ -= links;
        if (m->nestAtMax_ <= 0) Recount(m);
    }

    // Only when the last link at the greatest height goes: the links are
    // counted afresh (every linked target's height is known).
    static void Recount(ReferenceTarget* m) {
        int below = 0;
        int atMax = 0;
        m->links_.ForEach([&](ReferenceTarget* t, const ReferenceMaker::Links& link) {
            const int h = t->nestHeight_;
            if (h > below) {
                below = h;
                atMax = link.count;
            } else if (h == below && h > 0) {
                atMax += link.count;
            }
        });
        m->nestBelow_ = below;
        m->nestAtMax_ = atMax;
    }

    // The height of maker before an operation on its slots; -1 for a maker
    // that is no target (nothing above it to keep).
    static int HeightBefore(ReferenceMaker* maker) {
        return maker->IsRefTarget() ? static_cast<ReferenceTarget*>(maker)->NestingHeight() : -1;
    }

    static void Settle(ReferenceMaker* maker, int before) {
        if (before < 0) return;
        Settle(static_cast<ReferenceTarget*>(maker), before);
    }
    static void Settle(ReferenceTarget* m, int before) {
        const int after = m->NestingLevel() + m->nestBelow_;
        m->nestHeight_ = after;
        if (after != before) Spread(m, before, after);
    }

    // t's height went from before to after: its links from each dependent
    // move with it. Stops where a height does not change, so a target met
    // again on another path is passed over; the recursion is as deep as the
    // chain above t. Allocates nothing: it runs after the links are made.
    static void Spread(ReferenceTarget* t, int before, int after) {
        for (std::size_t k = 0; k < t->dependents_.size(); ++k) {
            ReferenceMaker* d = t->dependents_[k];
            if (!d || !d->IsRefTarget()) continue;
            auto* up = static_cast<ReferenceTarget*>(d);
            const int upBefore = up->NestingHeight();
            const int level = upBefore - up->nestBelow_;
            const ReferenceMaker::Links* link = up->links_.Find(t);
            const int links = link ? link->count : 0;
            if (after > before) {
                Gain(up, after, links);
            } else {
                Lose(up, before, links);
            }
            const int upAfter = level + up->nestBelow_;
            up->nestHeight_ = upAfter;
            if (upAfter != upBefore) Spread(up, upBefore, upAfter);
        }
    }

    // Whether the target just stored in one of maker's slots (not linked
    // yet) would make a chain of more than kMaxNestingLevels. A maker of
    // few slots is measured exactly from them (its level may follow what
    // they hold); a larger one grows at most to the new target's height.
    // May throw std::bad_alloc.
    static bool Deepens(ReferenceTarget* m, ReferenceTarget* target) {
        if (uncheckedNesting_ > 0) return false;
        constexpr int kFewSlots = 16;
        const int n = m->NumRefs();
        int below = 0;
        if (n <= kFewSlots) {
            for (int j = 0; j < n; ++j)
                if (ReferenceTarget* r = m->GetReference(j)) below = std::max(below, r->NestingHeight());
        } else {
            const int h = target->NestingHeight();
            if (h <= m->nestBelow_) return false;  // the common case: no higher than its others
            below = h;
        }
        return RaisesPast(m, m->NestingLevel() + below);
    }

    // Whether m at height h would put anything above it past the bound.
    static bool RaisesPast(ReferenceTarget* m, int h) {
        if (h > kMaxNestingLevels) return true;
        if (h <= m->NestingHeight()) return false;
        // The targets whose height would grow, each with the height it
        // would reach: one met again no higher is passed over.
        std::vector<std::pair<ReferenceTarget*, int>> grown{{m, h}};
        for (std::size_t next = 0; next < grown.size(); ++next) {
            const auto [t, th] = grown[next];
            for (ReferenceMaker* d : t->dependents_) {
                if (!d || !d->IsRefTarget()) continue;
                auto* up = static_cast<ReferenceTarget*>(d);
                const int now = up->NestingHeight();
                const int would = now - up->nestBelow_ + std::max(up->nestBelow_, th);
                if (would <= now) continue;
                if (would > kMaxNestingLevels) return true;
                const bool met = std::any_of(
                    grown.begin(), grown.end(),
                    [&](const std::pair<ReferenceTarget*, int>& g) { return g.first == up && g.second >= would; });
                if (!met) grown.emplace_back(up, would);
            }
        }
        return false;
    }

    static int uncheckedNesting_;

    // Squeezes the null entries out of target's dependents, telling each
    // dependent its new slot.
    static void Compact(ReferenceTarget* target) {
        auto& deps = target->dependents_;
        std::size_t to = 0;
        for (ReferenceMaker* m : deps) {
            if (!m) continue;
            if (ReferenceMaker::Links* link = m->links_.Find(target)) link->slot = static_cast<int>(to);
            deps[to++] = m;
        }
        deps.shrink_to(to);
        ++target->compactions_;
    }

    // The host dropped a link with delete intent: the target goes once
    // nothing refers to it and no undo record names it.
    static void MarkOrphan(ReferenceTarget* target) {
        if (target->HasDependents() || target->dying_) return;
        target->orphaned_ = true;
        DeleteIfFree(target);
    }

    static void DeleteIfFree(ReferenceTarget* target) {
        if (target->pins_ > 0 || target->dying_) return;
        if (target->deleteWhenFree_ ||
            (target->orphaned_ && !target->HasDependents() && !target->TestAFlag(A_LOCK_TARGET)))
            target->DeleteMe();
    }

    static void DeleteWhenFree(ReferenceTarget* t) {
        if (!t) return;
        t->deleteWhenFree_ = true;
        DeleteIfFree(t);
    }

    static void Pin(ReferenceTarget* t) {
        if (t) ++t->pins_;
    }
    static void Unpin(ReferenceTarget* t) {
        if (!t || t->pins_ == 0) return;
        --t->pins_;
        DeleteIfFree(t);
    }

    // Points slot i of maker at target, keeping the links; no record, no loop test.
    // Changes nothing when it throws: the link, which may allocate, is made
    // first, and taken away again should the maker fail to take the target.
    static void Relink(ReferenceMaker* maker, int i, ReferenceTarget* old, ReferenceTarget* target) {
        const int before = HeightBefore(maker);
        if (target) Link(maker, target);
        try {
            maker->SetReference(i, target);
        } catch (...) {
            if (target) Unlink(maker, target);
            throw;
        }
        if (old) Unlink(maker, old);
        Settle(maker, before);
    }

    // Undo records of reference changes made by makers that are not targets
    // (targets are pinned instead, and tell the hold when they go).
    static void NameMaker(ReferenceMaker* maker) { ++maker->undoRecords_; }
    static void UnnameMaker(ReferenceMaker* maker) { --maker->undoRecords_; }
    static bool Named(const ReferenceMaker* maker) { return maker->undoRecords_ > 0; }
    static void MakerDestroyed(ReferenceMaker* maker);

    // Tells every dependent that target goes, then clears their slots to it.
    // Allocates nothing (it runs in destructors): the list is walked by
    // position, which stays put while the target is dying (no compaction),
    // and a dependent that lets go meanwhile leaves a null there.
    static void TellDeletion(ReferenceTarget* target) {
        DependentList& deps = target->dependents_;
        for (std::size_t i = 0; i < deps.size(); ++i) {
            if (ReferenceMaker* m = deps[i]) {
                PartID part = PART_ALL;
                m->NotifyRefChanged(FOREVER, target, part, REFMSG_TARGET_DELETED, 1);
            }
        }
        for (std::size_t i = 0; i < deps.size(); ++i)
            if (ReferenceMaker* m = deps[i]) ClearSlotsTo(m, target);
    }

    static void PrefetchLink(const ReferenceMaker* maker, const ReferenceTarget* target) {
        maker->PrefetchLink(target);
    }

    static void ClearSlotsTo(ReferenceMaker* maker, ReferenceTarget* target) {
        const int before = HeightBefore(maker);
        ClearLinksTo(maker, target);
        Settle(maker, before);
    }
    static void ClearLinksTo(ReferenceMaker* maker, ReferenceTarget* target) {
        int remaining = maker->LinkCount(target);
        const int n = maker->NumRefs();
        for (int i = 0; i < n && remaining > 0; ++i) {
            if (maker->GetReference(i) == target) {
                maker->SetReference(i, nullptr);
                --remaining;
            }
        }
        while (maker->LinkCount(target) > 0) Unlink(maker, target);
    }
};

namespace {

class RefChangeRestore;

// The live records naming makers that are not targets, so that such a maker
// can be forgotten when it is destroyed.
std::vector<RefChangeRestore*>& PlainMakerRecords() {
    static std::vector<RefChangeRestore*> records;
    return records;
}

// Undo record of one reference change: slot i of maker went from old to now.
class RefChangeRestore : public RestoreObj {
public:
    RefChangeRestore(ReferenceMaker* maker, int i, ReferenceTarget* old, ReferenceTarget* now, bool deleteOld)
        : maker_(maker),
          makerTarget_(maker->IsRefTarget() ? static_cast<ReferenceTarget*>(maker) : nullptr),
          index_(i),
          old_(old),
          now_(now),
          deleteOld_(deleteOld) {
        if (!makerTarget_) PlainMakerRecords().push_back(this);  // may throw: nothing pinned yet
        ReferenceSystem::Pin(old_);
        ReferenceSystem::Pin(now_);
        if (makerTarget_) {
            ReferenceSystem::Pin(makerTarget_);
        } else {
            ReferenceSystem::NameMaker(maker_);
        }
    }
    ~RefChangeRestore() override {
        if (!makerTarget_) {
            auto& records = PlainMakerRecords();
            auto it = std::find(records.rbegin(), records.rend(), this);
            if (it != records.rend()) records.erase(std::next(it).base());
            if (maker_) ReferenceSystem::UnnameMaker(maker_);
        }
        ReferenceSystem::Unpin(old_);
        ReferenceSystem::Unpin(now_);
        ReferenceSystem::Unpin(makerTarget_);
    }
    // The target the change brought in goes with the undo like any dropped
    // reference; the one it replaced is dropped again by the redo only if the
    // change itself dropped it with delete intent.
    void Restore(int) override { Swap(old_, true); }
    void Redo() override { Swap(now_, deleteOld_); }
    // The swap looks both targets up in the maker's links.
    void Upcoming(bool) override {
        if (!maker_) return;
        for (ReferenceTarget* t : {old_, now_}) {
            if (!t) continue;
            t->Prefetch();
            ReferenceSystem::PrefetchLink(maker_, t);
        }
    }
    WStr Description() override { return WStr(L"Reference change"); }
    void TargetDestroyed(ReferenceTarget* t) override {
        if (t == old_) old_ = nullptr;
        if (t == now_) now_ = nullptr;
        if (makerTarget_ && t == makerTarget_) {
            maker_ = nullptr;
            makerTarget_ = nullptr;
        }
    }
    void MakerDestroyed(ReferenceMaker* m) {
        if (m == maker_) maker_ = nullptr;
    }

private:
    // Puts slot index_ back to target; the slot is taken as it is now, so an
    // unrecorded change since is overwritten too.
    void Swap(ReferenceTarget* target, bool orphanCurrent) {
        if (!maker_) return;
        ReferenceTarget* current = index_ < maker_->NumRefs() ? maker_->GetReference(index_) : nullptr;
        if (current == target) return;
        ReferenceSystem::Relink(maker_, index_, current, target);
        // What the maker shows may have changed with the slot. Should telling
        // it fail, the slot goes back: an undo or redo that fails changes
        // nothing (Hold.h).
        try {
            if (makerTarget_) makerTarget_->NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE);
        } catch (...) {
            ReferenceSystem::Relink(maker_, index_, target, current);
            throw;
        }
        if (current && orphanCurrent) ReferenceSystem::MarkOrphan(current);
    }

    ReferenceMaker* maker_;
    ReferenceTarget* makerTarget_;  // maker_ when it is a target
    int index_;
    ReferenceTarget* old_;
    ReferenceTarget* now_;
    bool deleteOld_;
};

}  // namespace

int ReferenceSystem::uncheckedNesting_ = 0;

NestingUnchecked::NestingUnchecked() { ++ReferenceSystem::uncheckedNesting_; }
NestingUnchecked::~NestingUnchecked() { --ReferenceSystem::uncheckedNesting_; }

void ReferenceSystem::MakerDestroyed(ReferenceMaker* maker) {
    for (RefChangeRestore* r : PlainMakerRecords()) r->MakerDestroyed(maker);
    maker->undoRecords_ = 0;
}

// ---- ReferenceMaker -------------------------------------------------------

ReferenceMaker::ReferenceMaker() = default;

ReferenceMaker::~ReferenceMaker() {
    if (ReferenceSystem::Named(this)) ReferenceSystem::MakerDestroyed(this);
    // Release what a derived destructor left; the targets may go with it.
    const std::vector<ReferenceTarget*> targets = links_.Keys();
    for (ReferenceTarget* t : targets) {
        while (LinkCount(t) > 0) ReferenceSystem::Unlink(this, t);
    }
    for (ReferenceTarget* t : targets) ReferenceSystem::MarkOrphan(t);
}

int ReferenceMaker::NumRefs() { return 0; }
ReferenceTarget* ReferenceMaker::GetReference(int) { return nullptr; }
void ReferenceMaker::SetReference(int, RefTargetHandle) {}
BOOL ReferenceMaker::CanTransferReference(int) { return 1; }
IOResult ReferenceMaker::Save(ISave*) { return IO_OK; }
IOResult ReferenceMaker::Load(ILoad*) { return IO_OK; }

int ReferenceMaker::LinkCount(const ReferenceTarget* target) const {
    const ReferenceMaker::Links* found = links_.Find(target);
    return found ? found->count : 0;
}

RefResult ReferenceMaker::ReplaceReference(int i, RefTargetHandle target, BOOL deleteOld) {
    if (i < 0) return REF_FAIL;
    const bool inTable = i < NumRefs();
    ReferenceTarget* old = inTable ? GetReference(i) : nullptr;
    if (old == target && inTable) return REF_SUCCEED;
    if (target && target->DependsOn(this)) return REF_FAIL;

    // The record is made first: should that allocation fail, nothing has changed.
    // Setting a slot past the table only sizes it; with no target there is nothing to undo.
    std::unique_ptr<RestoreObj> record;
    if ((old || target) && theHold.Holding()) {
        record.reset(new RefChangeRestore(this, i, old, target, deleteOld != 0));
        theHold.Reserve();  // so that the Put after the change cannot fail
    }

    // Sizing the table, or linking controllers and other targets of no
    // height, changes no height: the bookkeeping is passed over.
    const bool someHeight = (old && old->NestingHeight() > 0) || (target && target->NestingHeight() > 0);
    ReferenceTarget* self = someHeight ? ReferenceSystem::AsTarget(this) : nullptr;
    const int before = self ? self->NestingHeight() : -1;
    SetReference(i, target);  // may throw for a bad slot; nothing is linked yet
    if (target && (i >= NumRefs() || GetReference(i) != target)) {
        SetReference(i, old);  // the maker did not take it: no slot i, or not its kind of target
        return REF_FAIL;
    }
    if (target && self && TooDeepInSlot(self, i, old, target)) return REF_FAIL;
    if (target) {
        try {
            ReferenceSystem::Link(this, target, self);
        } catch (...) {
            SetReference(i, old);  // the slot exists now: setting it back allocates nothing
            throw;
        }
    }
    if (old) ReferenceSystem::Unlink(this, old, self);
    if (self) ReferenceSystem::Settle(self, before);
    if (record) theHold.Put(record.release());
    if (old && deleteOld) ReferenceSystem::MarkOrphan(old);
    return REF_SUCCEED;
}

RefResult ReferenceMaker::RestoreReferences(ReferenceTarget* const* targets, int count, bool growing, int& done) {
    done = 0;
    if (count > 0 && !targets) return REF_FAIL;
    // A load restores every slot of every object: each slot below the count
    // asked takes ReplaceReference's steps without asking the count again,
    // and with no record to make.
    const bool holding = theHold.Holding();
    int slots = NumRefs();
    constexpr int kAhead = 32;  // slots whose links are fetched ahead
    for (int s = 0; s < count; ++s) {
        if (s + kAhead < count) PrefetchLink(targets[s + kAhead]);
        ReferenceTarget* target = targets[s];
        if (target) {
            if (s >= slots) slots = NumRefs();
            if (s >= slots && !growing) return REF_FAIL;
            if (holding || s >= slots) {
                if (ReplaceReference(s, target, 1) != REF_SUCCEED) return REF_FAIL;
            } else {
                ReferenceTarget* old = GetReference(s);
                if (old != target) {
                    if (target->DependsOn(this)) return REF_FAIL;
                    ReferenceTarget* self = ReferenceSystem::AsTarget(this);
                    const int before = self ? self->NestingHeight() : -1;
                    SetReference(s, target);  // may throw; nothing is linked yet
                    if (GetReference(s) != target) {
                        SetReference(s, old);  // not its kind of target
                        return REF_FAIL;
                    }
                    if (self && TooDeepInSlot(self, s, old, target)) return REF_FAIL;
                    try {
                        ReferenceSystem::Link(this, target, self);
                    } catch (...) {
                        SetReference(s, old);  // as in ReplaceReference: the slot as it was
                        throw;
                    }
                    if (old) ReferenceSystem::Unlink(this, old, self);
                    if (self) ReferenceSystem::Settle(self, before);
                    if (old) ReferenceSystem::MarkOrphan(old);
                }
            }
        }
        done = s + 1;
    }
    return REF_SUCCEED;
}

bool ReferenceMaker::NestsTooDeep(ReferenceTarget* target) {
    if (!target || ReferenceSystem::uncheckedNesting_ > 0 || !IsRefTarget()) return false;
    auto* m = static_cast<ReferenceTarget*>(this);
    return ReferenceSystem::RaisesPast(m, m->NestingLevel() + target->NestingHeight());
}

bool ReferenceMaker::TooDeepInSlot(ReferenceTarget* self, int i, ReferenceTarget* old, ReferenceTarget* target) {
    bool deep = false;
    try {
        deep = ReferenceSystem::Deepens(self, target);
    } catch (...) {
        SetReference(i, old);
        throw;
    }
    if (deep) SetReference(i, old);
    return deep;
}

RefResult ReferenceMaker::MakeRefByID(Interval, int i, RefTargetHandle target) {
    return ReplaceReference(i, target, 1);
}

RefResult ReferenceMaker::DeleteReference(int i) {
    if (i < 0 || i >= NumRefs()) return REF_FAIL;
    if (!GetReference(i)) return REF_SUCCEED;
    return ReplaceReference(i, nullptr, 1);
}

RefResult ReferenceMaker::DeleteAllRefsFromMe() {
    // Last slot first: links made in slot order are then found at once.
    // Each slot's link lies anywhere in the bookkeeping of a maker that
    // refers to many targets: the one this far ahead is fetched meanwhile.
    constexpr int kAhead = 32;
    constexpr std::size_t kManyTargets = 1024;
    const bool fetchAhead = links_.Size() >= kManyTargets;
    for (int i = NumRefs() - 1; i >= 0; --i) {
        if (i >= NumRefs()) continue;
        if (fetchAhead && i >= kAhead) PrefetchLink(GetReference(i - kAhead));
        if (GetReference(i)) DeleteReference(i);
    }
    return REF_SUCCEED;
}

// ---- DependentEnumProc ----------------------------------------------------

DependentEnumProc::~DependentEnumProc() = default;

bool DependentEnumProc::Visited(ReferenceMaker* rmaker) {
    if (std::find(visited_.begin(), visited_.end(), rmaker) != visited_.end()) return true;
    visited_.push_back(rmaker);
    return false;
}

// ---- ReferenceTarget ------------------------------------------------------

ReferenceTarget::ReferenceTarget() = default;

ReferenceTarget::~ReferenceTarget() {
    dying_ = true;
    // Deleted without DeleteMe(): still tell the dependents.
    if (HasDependents()) ReferenceSystem::TellDeletion(this);
    if (pins_ > 0) theHold.TargetDestroyed(this);
}

ReferenceTarget* ReferenceTarget::Clone(RemapDir&) { return nullptr; }

void ReferenceTarget::BaseClone(ReferenceTarget* from, ReferenceTarget* to, RemapDir& remap) {
    if (from && to) remap.AddEntry(from, to);
}

std::vector<ReferenceMaker*> ReferenceTarget::Dependents() const {
    std::vector<ReferenceMaker*> makers;
    makers.reserve(static_cast<std::size_t>(liveDependents_));
    for (ReferenceMaker* m : dependents_)
        if (m) makers.push_back(m);
    return makers;
}

namespace {
// The dependency test: every maker above the target (each once) is flagged
// and told, whatever it answers, since a maker that stops a change still
// depends on what it refers to.
class DependencyTestProc : public DependentEnumProc {
public:
    DependencyTestProc(ReferenceTarget* from, const Interval& i, PartID p, RefMessage m, SClass_ID c, BOOL prop,
                       RefTargetHandle t)
        : start(from), changeInt(i), partID(p), message(m), sclass(c), propagate(prop), target(t) {}
    int proc(ReferenceMaker* m) override {
        if (m == start) return DEP_ENUM_CONTINUE;
        if (sclass != NOTIFY_ALL && m->SuperClassID() != sclass) return DEP_ENUM_SKIP;
        m->SetAFlag(A_DEPENDENCY_TEST);
        PartID part = partID;
        m->NotifyRefChanged(changeInt, target, part, message, propagate);
        return propagate ? DEP_ENUM_CONTINUE : DEP_ENUM_SKIP;
    }

private:
    ReferenceTarget* start;
    Interval changeInt;
    PartID partID;
    RefMessage message;
    SClass_ID sclass;
    BOOL propagate;
    RefTargetHandle target;
};
}  // namespace

namespace {
std::atomic<std::uint64_t> announcedChanges{0};
}  // namespace

std::uint64_t ReferenceTarget::AnnouncedChanges() { return announcedChanges.load(std::memory_order_relaxed); }

RefResult ReferenceTarget::NotifyDependents(const Interval& changeInt, PartID partID, RefMessage message,
                                            SClass_ID sclass, BOOL propagate, RefTargetHandle hTarg) {
    // A plain increment, not a locked one: a locked add would wait for every
    // memory access in flight, and the reference system runs on one thread.
    announcedChanges.store(announcedChanges.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
    if (message == REFMSG_TEST_DEPENDENCY) {
        DependencyTestProc test(this, changeInt, partID, message, sclass, propagate, hTarg ? hTarg : this);
        DoEnumDependents(&test);
        return REF_SUCCEED;
    }
    // Each dependent with its slot, so that one that let go meanwhile is
    // recognised without touching it (it may be gone). The common few fit on
    // the stack: telling them then allocates nothing, so that the
    // announcement of a change that is already done cannot fail for memory.
    using Told = std::pair<ReferenceMaker*, std::size_t>;
    constexpr std::size_t kOnStack = 8;
    Told few[kOnStack];
    std::vector<Told> many;
    const std::size_t live = static_cast<std::size_t>(liveDependents_);
    if (live > kOnStack) many.resize(live);
    Told* const makers = live > kOnStack ? many.data() : few;
    std::size_t count = 0;
    for (std::size_t i = 0; i < dependents_.size() && count < live; ++i)
        if (dependents_[i]) makers[count++] = Told(dependents_[i], i);
    const unsigned long long version = dependentsVersion_;
    const unsigned long long compactions = compactions_;
    for (std::size_t k = 0; k < count; ++k) {
        const auto& [m, slot] = makers[k];
        // A dependent may let go of this target while an earlier one is told.
        if (dependentsVersion_ != version) {
            const bool stays = compactions_ == compactions
                                   ? slot < dependents_.size() && dependents_[slot] == m
                                   : std::find(dependents_.begin(), dependents_.end(), m) != dependents_.end();
            if (!stays) continue;
        }
        if (sclass != NOTIFY_ALL && m->SuperClassID() != sclass) continue;
        PartID part = partID;
        const RefResult r = m->NotifyRefChanged(changeInt, hTarg ? hTarg : this, part, message, propagate);
        if (propagate && (r == REF_SUCCEED || r == REF_DONTCARE) && m->IsRefTarget())
            static_cast<ReferenceTarget*>(m)->NotifyDependents(changeInt, part, message, sclass, propagate, nullptr);
    }
    return REF_SUCCEED;
}

int ReferenceTarget::DoEnumDependents(DependentEnumProc* proc) {
    if (!proc) return 0;
    proc->ResetVisited();  // a proc may be used for several walks
    proc->Visited(this);
    return EnumDependents(proc);
}

int ReferenceTarget::EnumDependents(DependentEnumProc* proc) {
    const int r = proc->proc(this);
    if (r == DEP_ENUM_HALT) return 1;
    if (r == DEP_ENUM_SKIP) return 0;
    for (ReferenceMaker* m : Dependents()) {
        if (proc->Visited(m)) continue;
        if (m->IsRefTarget()) {
            if (static_cast<ReferenceTarget*>(m)->EnumDependents(proc)) return 1;
        } else if (proc->proc(m) == DEP_ENUM_HALT) {
            return 1;
        }
    }
    return 0;
}

bool ReferenceTarget::DependsOnAny(ReferenceMaker* maker) {
    if (!maker->IsRefTarget()) return false;
    // A loop closes when this target already sits above maker.
    struct Finder : DependentEnumProc {
        ReferenceMaker* wanted;
        bool found = false;
        explicit Finder(ReferenceMaker* w) : wanted(w) {}
        int proc(ReferenceMaker* m) override {
            if (m == wanted) {
                found = true;
                return DEP_ENUM_HALT;
            }
            return DEP_ENUM_CONTINUE;
        }
    } finder(this);
    static_cast<ReferenceTarget*>(maker)->DoEnumDependents(&finder);
    return finder.found;
}

RefResult ReferenceTarget::TransferReferences(RefTargetHandle oldTarget, BOOL deleteOld) {
    if (!oldTarget || oldTarget == this) return REF_FAIL;
    RefResult result = REF_SUCCEED;
    for (ReferenceMaker* m : oldTarget->Dependents()) {
        if (m == this) continue;  // this target keeps its own reference to oldTarget
        // The maker's links say how many slots refer to oldTarget: the walk
        // ends at the last of them, not at the end of a maker of many slots.
        int remaining = m->LinkCount(oldTarget);
        const int n = m->NumRefs();
        for (int i = 0; i < n && remaining > 0; ++i) {
            if (m->GetReference(i) != oldTarget) continue;
            --remaining;
            if (!m->CanTransferReference(i)) continue;
            if (m->ReplaceReference(i, this, 0) != REF_SUCCEED) result = REF_FAIL;
        }
    }
    if (deleteOld) ReferenceSystem::MarkOrphan(oldTarget);
    return result;
}

void ReferenceTarget::DeleteMe() {
    if (dying_) return;
    dying_ = true;
    ReferenceSystem::TellDeletion(this);
    {
        // The object goes for good: its own reference drops need no undo.
        const HoldSuspension suspended;
        DeleteAllRefsFromMe();
    }
    DeleteThis();
}

void HoldPin(ReferenceTarget* target) { ReferenceSystem::Pin(target); }
void HoldUnpin(ReferenceTarget* target) { ReferenceSystem::Unpin(target); }

void HoldDeleteWhenFree(ReferenceTarget* target) { ReferenceSystem::DeleteWhenFree(target); }

// ---- DependentIterator ----------------------------------------------------

DependentIterator::DependentIterator(ReferenceTarget* target) {
    if (target) makers_ = target->Dependents();
}

ReferenceMaker* DependentIterator::Next() { return pos_ < makers_.size() ? makers_[pos_++] : nullptr; }
