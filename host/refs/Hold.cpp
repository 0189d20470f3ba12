#include "host/refs/Hold.h"

#include "host/foundation/PrefetchLine.h"

#include <cstddef>
#include <cassert>
#include <utility>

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

struct Hold::Entry {
    WStr name;
    Records records;  // deleted by the hold before the entry goes
};

Hold::Hold() = default;

Hold::~Hold() { Reset(); }

void Hold::DeleteRecords(Records& records) {
    // Deleting a record can delete the targets it pinned, and those can reach
    // the hold again; take the records out first. A nested call (a record
    // whose deletion discards more) works above the records already waiting.
    const std::size_t waiting = discarding_.size();
    discarding_.insert(discarding_.end(), records.begin(), records.end());
    records.clear();
    while (discarding_.size() > waiting) {
        RestoreObj* record = discarding_.back();
        discarding_.pop_back();
        delete record;
    }
}

void Hold::DiscardEntries(Entries& entries) {
    while (!entries.empty()) {
        std::unique_ptr<Entry> entry = std::move(entries.back());
        entries.pop_back();
        DeleteRecords(entry->records);
    }
}

void Hold::Begin() { ++level_; }

bool Hold::Holding() const { return level_ > 0 && suspended_ == 0 && !restoring_; }

void Hold::Put(RestoreObj* rec) {
    if (!rec) return;
    if (Holding())
        open_.push_back(rec);
    else
        delete rec;
}

// In place: the entries not yet discarded stay where TargetDestroyed finds them.
void Hold::DiscardRedo() { DiscardEntries(redo_); }

void Hold::Accept(const wchar_t* name) {
    assert(level_ >= 0);
    if (level_ == 0) return;
    if (--level_ > 0) return;
    if (open_.empty()) return;
    for (RestoreObj* r : open_) r->EndHold();
    auto entry = std::make_unique<Entry>();
    entry->name = name;
    // A copy of exactly the entry's size: open_ keeps its room, so a run of
    // small holds does not grow it from nothing each time.
    entry->records.assign(open_.begin(), open_.end());
    open_.clear();
    undo_.push_back(std::move(entry));
    DiscardRedo();
}

void Hold::Restore() {
    RestoringScope restoring(restoring_);
    for (auto it = open_.rbegin(); it != open_.rend(); ++it) (*it)->Restore(1);
}

void Hold::RestoreTo(int count) {
    const std::size_t keep = count < 0 ? 0 : static_cast<std::size_t>(count);
    if (keep >= open_.size()) return;
    {
        RestoringScope restoring(restoring_);
        for (std::size_t i = open_.size(); i-- > keep;) open_[i]->Restore(1);
    }
    Records undone(open_.begin() + static_cast<std::ptrdiff_t>(keep), open_.end());
    open_.resize(keep);
    DeleteRecords(undone);
}

void Hold::Cancel() {
    if (level_ == 0) return;
    if (--level_ > 0) return;
    Restore();
    DeleteRecords(open_);
}

void Hold::Suspend() { ++suspended_; }

void Hold::Resume() {
    if (suspended_ > 0) --suspended_;
}

bool Hold::Undo() {
    if (undo_.empty() || level_ > 0) return false;
    std::unique_ptr<Entry> entry = std::move(undo_.back());
    undo_.pop_back();
    try {
        RestoringScope restoring(restoring_);
        // The records this far ahead are told they come next, so that an
        // entry of many records does not wait for memory at each one.
        const auto& records = entry->records;
        for (std::size_t i = records.size(); i-- > 0;) {
            if (i >= 2 * kUpcoming) PrefetchLine(records[i - 2 * kUpcoming]);
            if (i >= kUpcoming) records[i - kUpcoming]->Upcoming(true);
            records[i]->Restore(1);
        }
    } catch (...) {
        // A record that throws leaves its entry half undone: the entry can
        // be neither undone nor redone again, so it goes, with its records.
        DeleteRecords(entry->records);
        throw;
    }
    redo_.push_back(std::move(entry));
    return true;
}

bool Hold::Redo() {
    if (redo_.empty() || level_ > 0) return false;
    std::unique_ptr<Entry> entry = std::move(redo_.back());
    redo_.pop_back();
    try {
        RestoringScope restoring(restoring_);
        const auto& records = entry->records;
        for (std::size_t i = 0; i < records.size(); ++i) {
            if (i + 2 * kUpcoming < records.size()) PrefetchLine(records[i + 2 * kUpcoming]);
            if (i + kUpcoming < records.size()) records[i + kUpcoming]->Upcoming(false);
            records[i]->Redo();
        }
    } catch (...) {
        DeleteRecords(entry->records);  // half redone: it goes, as in Undo
        throw;
    }
    undo_.push_back(std::move(entry));
    return true;
}

WStr Hold::UndoName(int n) const {
    if (n < 0 || n >= NumUndoEntries()) return WStr();
    return undo_[undo_.size() - 1 - static_cast<std::size_t>(n)]->name;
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
    DeleteRecords(open_);
    // Oldest entries last, so records are deleted newest first.
    DiscardEntries(redo_);
    DiscardEntries(undo_);
}

void Hold::TargetDestroyed(ReferenceTarget* target) {
    for (RestoreObj* r : open_) r->TargetDestroyed(target);
    for (auto& e : undo_)
        for (RestoreObj* r : e->records) r->TargetDestroyed(target);
    for (auto& e : redo_)
        for (RestoreObj* r : e->records) r->TargetDestroyed(target);
    for (RestoreObj* r : discarding_) r->TargetDestroyed(target);
}
