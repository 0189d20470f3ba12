#include "host/refs/Hold.h"

#include "host/foundation/PrefetchLine.h"
#include "host/refs/Notify.h"

#include <cassert>
#include <cstddef>
#include <new>
#include <string>
#include <utility>

using tavlo::PrefetchLine;

// Defined here as well, so that the DLL exports it: a plug-in that binds
// it by reference (std::min, a test's EXPECT_EQ) imports it on Windows.
constexpr int Hold::kDefaultMaxLevels;

namespace {
// Marks the hold as undoing or redoing for as long as the records run, and
// clears the mark however they leave (a record may throw).
class RestoringScope {
public:
    explicit RestoringScope(bool& flag) : flag_(flag) { flag_ = true; }
    RestoringScope(const RestoringScope&) = delete;
    RestoringScope& operator=(const RestoringScope&) = delete;
    ~RestoringScope() { flag_ = false; }

private:
    bool& flag_;
};

// The end of an undo or redo whose record threw: the listeners are told,
// and the record's exception is the one that passes on.
void TellEndAfterThrow(int code) {
    try {
        BroadcastNotification(code);
    } catch (...) {}
}

// How many records ahead of the one undone or redone are told they come
// next; the records twice as far ahead are fetched, so that telling them
// does not wait.
constexpr std::size_t kUpcoming = 16;
}  // namespace

RestoreObj::RestoreObj() = default;
RestoreObj::~RestoreObj() = default;
void* RestoreObj::GetInterface(ULONG) { return nullptr; }
int RestoreObj::Size() { return 24; }
void RestoreObj::EndHold() {}
WStr RestoreObj::Description() { return WStr(L"---"); }
int RestoreObj::Execute(int, std::uintptr_t, std::uintptr_t, std::uintptr_t) { return -1; }
void RestoreObj::TargetDestroyed(ReferenceTarget*) {}
void RestoreObj::Upcoming(bool) {}

Hold theHold;

namespace {
// Room kept for an entry's name before its Accept: the names of edits are
// short ("Delete Component"), and a longer one asks for more at Accept.
constexpr std::size_t kNameRoom = 31;

// The capacity to reserve for need elements: at least double, so that a run
// of Puts reallocates rarely.
std::size_t Grown(std::size_t capacity, std::size_t need) {
    std::size_t grown = capacity < 4 ? 4 : capacity * 2;
    return grown < need ? need : grown;
}

template <class V>
void MakeRoom(V& v, std::size_t need) {
    if (v.capacity() < need) v.reserve(Grown(v.capacity(), need));
}

std::size_t NameLength(const wchar_t* name) {
    std::size_t n = 0;
    if (name)
        while (name[n]) ++n;
    return n;
}
}  // namespace

struct Hold::Entry {
    std::wstring name;
    Records records;  // deleted by the hold before the entry goes
};

// Records being deleted, one batch per discarding call; a nested call (a
// record whose deletion discards more) adds its batch above the others.
struct Hold::Discarding {
    Records records;
    Discarding* outer;
};

Hold::Hold() = default;

Hold::~Hold() { Reset(); }

void Hold::DeleteRecords(Records& records) noexcept {
    // Deleting a record can delete the targets it pinned, and those can reach
    // the hold again; take the records out first (a move: nothing allocated).
    Discarding batch{std::move(records), discarding_};
    records.clear();
    discarding_ = &batch;
    while (!batch.records.empty()) {
        RestoreObj* record = batch.records.back();
        batch.records.pop_back();
        delete record;
    }
    discarding_ = batch.outer;
}

void Hold::DiscardEntries(Entries& entries) noexcept {
    while (!entries.empty()) {
        std::unique_ptr<Entry> entry = std::move(entries.back());
        entries.pop_back();
        DeleteRecords(entry->records);
    }
}

void Hold::Trim() noexcept {
    const std::size_t bound = static_cast<std::size_t>(maxLevels_);
    while (undo_.size() + redo_.size() > bound) {
        // The oldest undo entry first; with none left, the redo entry
        // farthest from now.
        Entries& from = undo_.empty() ? redo_ : undo_;
        std::unique_ptr<Entry> entry = std::move(from.front());
        from.erase(from.begin());
        DeleteRecords(entry->records);
    }
}

void Hold::Begin() { ++level_; }

bool Hold::Holding() const { return level_ > 0 && suspended_ == 0 && !restoring_; }

void Hold::Reserve(int count) {
    if (!Holding() || count <= 0) return;
    const std::size_t need = open_.size() + static_cast<std::size_t>(count);
    MakeRoom(open_, need);
    if (!spare_) {
        auto entry = std::make_unique<Entry>();
        entry->name.reserve(kNameRoom);
        spare_ = std::move(entry);
    }
    MakeRoom(spare_->records, need);
    MakeRoom(undo_, undo_.size() + 1);
}

void Hold::Put(RestoreObj* rec) {
    if (!rec) return;
    if (!Holding()) {
        delete rec;
        return;
    }
    try {
        Reserve(1);
    } catch (...) {
        delete rec;
        throw;
    }
    open_.push_back(rec);  // fits: no allocation
}

// In place: the entries not yet discarded stay where TargetDestroyed finds them.
void Hold::DiscardRedo() noexcept { DiscardEntries(redo_); }

void Hold::MakeEntry(const wchar_t* name) noexcept {
    // Every Put made room here: the entry, its records, its place in undo_.
    assert(spare_ && spare_->records.capacity() >= open_.size() && undo_.capacity() > undo_.size());
    for (RestoreObj* r : open_) r->EndHold();
    std::unique_ptr<Entry> entry = std::move(spare_);
    std::size_t length = NameLength(name);
    if (length > entry->name.capacity()) {
        try {
            entry->name.reserve(length);
        } catch (const std::bad_alloc&) {
            // The undo entry matters more than all of its name.
            length = entry->name.capacity();
            if (sizeof(wchar_t) == 2 && length > 0 && name[length - 1] >= 0xD800 && name[length - 1] <= 0xDBFF)
                --length;  // no half of a surrogate pair
        }
    }
    entry->name.assign(name ? name : L"", length);
    // Exactly the entry's records; open_ keeps its room, so a run of small
    // holds does not grow it from nothing each time.
    entry->records.assign(open_.begin(), open_.end());
    open_.clear();
    undo_.push_back(std::move(entry));
    DiscardRedo();
    Trim();
}

void Hold::Accept(const wchar_t* name) {
    assert(level_ >= 0);
    if (level_ == 0) return;
    if (--level_ > 0) return;
    if (open_.empty()) return;
    MakeEntry(name);
}

void Hold::RunRestore(Records& records, std::size_t begin, std::size_t end) {
    RestoringScope restoring(restoring_);
    std::size_t undone = end;  // records [undone, end) are undone
    try {
        for (; undone > begin; --undone) {
            // The records this far ahead are told they come next, so that an
            // entry of many records does not wait for memory at each one.
            const std::size_t i = undone - 1;
            if (i >= begin + 2 * kUpcoming) PrefetchLine(records[i - 2 * kUpcoming]);
            if (i >= begin + kUpcoming) records[i - kUpcoming]->Upcoming(true);
            records[i]->Restore(1);
        }
    } catch (...) {
        // The record that threw left its part as it was: redo the rest.
        try {
            for (std::size_t i = undone; i < end; ++i) records[i]->Redo();
        } catch (...) {
            DiscardAll();
        }
        throw;
    }
}

void Hold::RunRedo(Records& records) {
    RestoringScope restoring(restoring_);
    std::size_t redone = 0;  // records [0, redone) are redone
    try {
        for (; redone < records.size(); ++redone) {
            if (redone + 2 * kUpcoming < records.size()) PrefetchLine(records[redone + 2 * kUpcoming]);
            if (redone + kUpcoming < records.size()) records[redone + kUpcoming]->Upcoming(false);
            records[redone]->Redo();
        }
    } catch (...) {
        try {
            for (; redone > 0; --redone) records[redone - 1]->Restore(1);
        } catch (...) {
            DiscardAll();
        }
        throw;
    }
}

void Hold::DiscardAll() noexcept {
    DeleteRecords(open_);
    DiscardEntries(redo_);
    DiscardEntries(undo_);
}

void Hold::Restore() { RunRestore(open_, 0, open_.size()); }

void Hold::RestoreTo(int count) {
    const std::size_t keep = count < 0 ? 0 : static_cast<std::size_t>(count);
    if (keep >= open_.size()) return;
    RunRestore(open_, keep, open_.size());
    // From the back, in place: those not yet deleted stay where
    // TargetDestroyed finds them.
    while (open_.size() > keep) {
        RestoreObj* record = open_.back();
        open_.pop_back();
        delete record;
    }
}

void Hold::Cancel() {
    if (level_ == 0) return;
    if (--level_ > 0) return;
    try {
        RunRestore(open_, 0, open_.size());
    } catch (...) {
        // The edit could not be taken back: it stays, and can be undone.
        if (!open_.empty()) MakeEntry(L"Not cancelled");
        throw;
    }
    DeleteRecords(open_);
}

void Hold::Discard() noexcept {
    if (level_ == 0) return;
    if (--level_ > 0) return;
    DeleteRecords(open_);
}

void Hold::Suspend() { ++suspended_; }

void Hold::Resume() {
    if (suspended_ > 0) --suspended_;
}

bool Hold::Undo() {
    if (undo_.empty() || level_ > 0) return false;
    MakeRoom(redo_, redo_.size() + 1);  // before anything is undone
    BroadcastNotification(NOTIFY_SCENE_PRE_UNDO);
    if (undo_.empty()) return false;  // a listener reset the hold
    Entry* entry = undo_.back().get();
    try {
        RunRestore(entry->records, 0, entry->records.size());
    } catch (...) {
        TellEndAfterThrow(NOTIFY_SCENE_UNDO);
        throw;
    }
    if (!undo_.empty() && undo_.back().get() == entry) {  // unless a record reset the hold
        redo_.push_back(std::move(undo_.back()));
        undo_.pop_back();
    }
    BroadcastNotification(NOTIFY_SCENE_UNDO);
    return true;
}

bool Hold::Redo() {
    if (redo_.empty() || level_ > 0) return false;
    MakeRoom(undo_, undo_.size() + 1);
    BroadcastNotification(NOTIFY_SCENE_PRE_REDO);
    if (redo_.empty()) return false;
    Entry* entry = redo_.back().get();
    try {
        RunRedo(entry->records);
    } catch (...) {
        TellEndAfterThrow(NOTIFY_SCENE_REDO);
        throw;
    }
    if (!redo_.empty() && redo_.back().get() == entry) {
        undo_.push_back(std::move(redo_.back()));
        redo_.pop_back();
    }
    BroadcastNotification(NOTIFY_SCENE_REDO);
    return true;
}

WStr Hold::UndoName(int n) const {
    if (n < 0 || n >= NumUndoEntries()) return WStr();
    return WStr(undo_[undo_.size() - 1 - static_cast<std::size_t>(n)]->name);
}

const RestoreObj* Hold::OpenRecord(int i) const {
    return i >= 0 && i < NumOpenRecords() ? open_[static_cast<std::size_t>(i)] : nullptr;
}

int Hold::UndoRecordCount(int entry) const {
    if (entry < 0 || entry >= NumUndoEntries()) return 0;
    return static_cast<int>(undo_[undo_.size() - 1 - static_cast<std::size_t>(entry)]->records.size());
}

const RestoreObj* Hold::UndoRecord(int entry, int i) const {
    if (i < 0 || i >= UndoRecordCount(entry)) return nullptr;
    return undo_[undo_.size() - 1 - static_cast<std::size_t>(entry)]->records[static_cast<std::size_t>(i)];
}

void Hold::Reset() {
    level_ = 0;
    suspended_ = 0;
    DiscardAll();
    // Gives back the room as well, so that a reset hold holds no memory.
    spare_.reset();
    Records().swap(open_);
    Entries().swap(undo_);
    Entries().swap(redo_);
}

void Hold::SetMaxLevels(int levels) {
    maxLevels_ = levels < 0 ? 0 : levels;
    Trim();
}

void Hold::TargetDestroyed(ReferenceTarget* target) {
    for (RestoreObj* r : open_) r->TargetDestroyed(target);
    for (auto& e : undo_)
        for (RestoreObj* r : e->records) r->TargetDestroyed(target);
    for (auto& e : redo_)
        for (RestoreObj* r : e->records) r->TargetDestroyed(target);
    for (Discarding* d = discarding_; d; d = d->outer)
        for (RestoreObj* r : d->records) r->TargetDestroyed(target);
}
