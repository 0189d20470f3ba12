// The undo hold. Between Begin() and Accept() every change that can be undone
// puts a RestoreObj; Accept() closes them into one named undo entry. Undo()
// runs an entry's records in reverse order of putting, Redo() in putting
// order. The hold owns every record put into it and deletes it when its entry
// is discarded (a new entry clears the redo entries; Reset() clears all).
// Begin() nests: only the outermost Accept() or Cancel() closes the entry.
#pragma once

#include "host/foundation/HeapOperators.h"
#include "host/foundation/Types.h"
#include "host/foundation/WStr.h"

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

    void Begin();
    // True while a hold is open, not suspended and not undoing or redoing.
    bool Holding() const;
    // Takes ownership of rec: keeps it while holding, deletes it otherwise.
    void Put(RestoreObj* rec);
    // Closes the open records into one undo entry named name (the outermost
    // Accept only). An entry with no records is not kept.
    void Accept(const wchar_t* name);
    // Undoes the open records (last first) and discards them.
    void Cancel();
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

    // A record that throws drops its half-run entry (its records freed);
    // the exception passes on and the hold stays usable.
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
    void Reset();

    // Host internal: tells every record that target is being destroyed.
    void TargetDestroyed(ReferenceTarget* target);

private:
    struct Entry;
    using Records = std::vector<RestoreObj*>;
    using Entries = std::vector<std::unique_ptr<Entry>>;
    // Deletes records, newest first. Deleting one can destroy a target that
    // the others name; those not yet deleted stay where TargetDestroyed
    // finds them, so each forgets it before its own deletion.
    void DeleteRecords(Records& records);
    // Discards entries from the back, one at a time.
    void DiscardEntries(Entries& entries);
    void DiscardRedo();

    int level_ = 0;
    int suspended_ = 0;
    bool restoring_ = false;
    Records open_;
    Entries undo_;
    Entries redo_;
    Records discarding_;  // taken out of their entries, not yet deleted
};

extern HOST_API Hold theHold;
