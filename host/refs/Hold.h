// The undo hold. Between Begin() and Accept() every change that can be undone
// puts a RestoreObj; Accept() closes them into one named undo entry. Undo()
// runs an entry's records in reverse order of putting, Redo() in putting
// order. The hold owns every record put into it and deletes it when its entry
// is discarded (a new entry clears the redo entries; Reset() clears all; the
// oldest entries go past the bound of undo levels).
// Begin() nests: only the outermost Accept(), Cancel() or Discard() closes the
// entry.
//
// Running out of memory:
// - Put() and Reserve() make room, before anything is kept, for the record and
//   for the entry that Accept() will make of it. When they cannot, they throw
//   std::bad_alloc and Put() deletes the record: the hold is as it was. An
//   edit that wants its change and its record to go together calls
//   Reserve() before changing anything.
// - Accept() never fails: it only uses the room made by Put(). (Should the
//   name not fit the room kept for it and no more can be had, the entry keeps
//   as much of the name as fits.)
// - Undo(), Redo(), Restore(), RestoreTo() and Cancel() happen whole or not
//   at all. A record whose Restore or Redo throws must leave what it changes
//   as it was; the records the call had already run are then run back the
//   other way (redone after an undo, undone after a redo), the entry or the
//   open records stay where they were, and the exception passes on. A
//   Cancel() that could not undo the open records keeps them as an undo entry
//   (the edit stays, and can be undone later) and closes the hold.
//   Should running the records back fail as well, the history no longer
//   describes the scene: every entry and the open records are discarded
//   (the hold stays open at its level), and the first exception passes on.
// - Discarding never allocates and never throws.
#pragma once

#include "host/foundation/HeapOperators.h"
#include "host/foundation/Types.h"
#include "host/foundation/WStr.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class ReferenceTarget;

class HOST_API RestoreObj : public TavloHeapOperators {
public:
    RestoreObj();
    RestoreObj(const RestoreObj&) = delete;
    RestoreObj& operator=(const RestoreObj&) = delete;
    virtual ~RestoreObj();
    virtual void* GetInterface(ULONG id);
    virtual void Restore(int isUndo) = 0;
    virtual void Redo() = 0;
    virtual int Size();
    // Accept tells each record of the entry it closes; must not throw.
    virtual void EndHold();
    virtual WStr Description();
    virtual int Execute(int cmd, std::uintptr_t arg1 = 0, std::uintptr_t arg2 = 0, std::uintptr_t arg3 = 0);
    // The host tells its records that a target they may name is being
    // destroyed; a record naming it must forget it.
    virtual void TargetDestroyed(ReferenceTarget* target);
    // A hint that the record is undone (undo) or redone soon: it may ask
    // for the memory that will take. Changes nothing.
    virtual void Upcoming(bool undo);
};

class HOST_API Hold {
public:
    Hold();
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;
    ~Hold();

    // The undo levels kept by default.
    static constexpr int kDefaultMaxLevels = 200;

    void Begin();
    // True while a hold is open, not suspended and not undoing or redoing.
    bool Holding() const;
    // Takes ownership of rec: keeps it while holding, deletes it otherwise
    // (also when there is no room for it: then std::bad_alloc passes on).
    void Put(RestoreObj* rec);
    // Makes room for the next count records and for the entry Accept makes of
    // them, so that those Puts and Accept do not allocate; throws
    // std::bad_alloc, changing nothing, when it cannot. Nothing to do when
    // not holding.
    void Reserve(int count = 1);
    // Closes the open records into one undo entry named name (the outermost
    // Accept only). An entry with no records is not kept.
    void Accept(const wchar_t* name);
    // Undoes the open records (last first) and discards them.
    void Cancel();
    // Closes the hold as Accept does (the outermost call only) but keeps no
    // entry: the open records are deleted as they are, neither undone nor
    // kept, and the redo entries stay. For an edit made outside any hold that
    // records only so that it can take itself back should it fail. Never
    // throws.
    void Discard() noexcept;
    // Undoes the open records (last first) and keeps the hold open.
    void Restore();
    // Undoes the open records put after the first count of them (last
    // first) and discards them; the hold stays open with the first count.
    // A drag goes back to where its own changes began this way at each
    // step, without losing what came before them in the same hold.
    void RestoreTo(int count);
    void Suspend();
    void Resume();
    bool IsSuspended() const { return suspended_ > 0; }
    bool RestoreOrRedoing() const { return restoring_; }

    // A record that throws leaves the entry where it was, none of it undone
    // (redone); the exception passes on and the hold stays usable. Both
    // broadcast around the records they run (NOTIFY_SCENE_PRE_UNDO, then
    // NOTIFY_SCENE_UNDO; the same for redo), so that what each record asks
    // of a listener can be done once at the end; the end is broadcast also
    // when a record threw. Should a listener of the end throw, the undo
    // (redo) has happened and the exception passes on.
    bool Undo();
    bool Redo();
    int NumUndoEntries() const { return static_cast<int>(undo_.size()); }
    int NumRedoEntries() const { return static_cast<int>(redo_.size()); }
    // Name of the undo entry n steps back (0 = the next to undo).
    WStr UndoName(int n) const;
    int NumOpenRecords() const { return static_cast<int>(open_.size()); }
    // Records of the open hold, or of the next undo entry, for inspection.
    const RestoreObj* OpenRecord(int i) const;
    const RestoreObj* UndoRecord(int entry, int i) const;
    int UndoRecordCount(int entry) const;

    // Discards every entry and any open hold, deleting their records.
    // The bound of undo levels stays.
    void Reset();

    // The number of entries (undo and redo together) the hold keeps: past it
    // the oldest undo entries are discarded first (then the redo entries
    // farthest from now), their records deleted. Below 0 counts as 0, which
    // keeps no entry at all. Lowering it discards at once.
    void SetMaxLevels(int levels);
    int MaxLevels() const { return maxLevels_; }

    // Host internal: tells every record that target is being destroyed.
    void TargetDestroyed(ReferenceTarget* target);

private:
    struct Entry;
    struct Discarding;
    using Records = std::vector<RestoreObj*>;
    using Entries = std::vector<std::unique_ptr<Entry>>;
    // Deletes records, newest first, without allocating. Deleting one can
    // destroy a target that the others name; those not yet deleted stay
    // where TargetDestroyed finds them, so each forgets it before its own
    // deletion.
    void DeleteRecords(Records& records) noexcept;
    // Discards entries from the back, one at a time.
    void DiscardEntries(Entries& entries) noexcept;
    // Discards the oldest entries until no more than the bound are kept.
    void Trim() noexcept;
    void DiscardRedo() noexcept;
    // Discards the open records and every entry.
    void DiscardAll() noexcept;
    // Closes the open records into the prepared entry (room made by Reserve).
    void MakeEntry(const wchar_t* name) noexcept;
    // Runs records [begin, end) back to front with Restore(1), or front to
    // back with Redo(). When one throws, runs those already done the other
    // way and rethrows; when that fails too, discards the whole history.
    void RunRestore(Records& records, std::size_t begin, std::size_t end);
    void RunRedo(Records& records);

    int level_ = 0;
    int suspended_ = 0;
    bool restoring_ = false;
    int maxLevels_ = kDefaultMaxLevels;
    Records open_;
    Entries undo_;
    Entries redo_;
    std::unique_ptr<Entry> spare_;      // the next entry, with room for open_ and a name
    Discarding* discarding_ = nullptr;  // records taken out of their entries, not yet deleted
};

extern HOST_API Hold theHold;
