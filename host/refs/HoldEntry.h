// HoldEntry: opens a hold entry (theHold.Begin) for its lifetime and cancels
// it at the end unless Accept was called, so that an exception leaves no hold
// open and no half edit recorded. Made with begin false it opens nothing (the
// caller's hold is open already) and Accept does nothing.
//
// HoldMark: marks the open records of the caller's hold; unless Done was
// called, the records put after the mark are undone and discarded at the
// end, so that an edit failing inside the caller's hold leaves it as it was.
//
// UnrecordedEdit: for an edit that makes no undo entry of its own and still
// must not stay half made. Inside the caller's open hold it works as
// HoldMark. With no hold open at all it opens one of its own, only so that
// the edit's records can take it back: unless Done was called they are
// undone at the end, and then they are discarded either way (Discard), so no
// entry is kept. While the hold is suspended or running an entry nothing
// records, and a failed edit keeps what it had changed.
#pragma once

#include "host/refs/Hold.h"

namespace tavlo {

class HoldEntry {
public:
    explicit HoldEntry(bool begin = true) : open_(begin) {
        if (begin) theHold.Begin();
    }
    HoldEntry(const HoldEntry&) = delete;
    HoldEntry& operator=(const HoldEntry&) = delete;
    ~HoldEntry() {
        if (!open_) return;
        try {
            theHold.Cancel();
        } catch (...) {
            // Runs while an exception passes: the hold is closed either way
            // (what it could not take back stays as an entry of its own).
        }
    }
    void Accept(const wchar_t* name) {
        if (!open_) return;
        open_ = false;
        theHold.Accept(name);
    }

private:
    bool open_;
};

class HoldMark {
public:
    HoldMark() : count_(theHold.Holding() ? theHold.NumOpenRecords() : -1) {}
    HoldMark(const HoldMark&) = delete;
    HoldMark& operator=(const HoldMark&) = delete;
    ~HoldMark() {
        if (done_ || count_ < 0) return;
        try {
            theHold.RestoreTo(count_);
        } catch (...) {
            // Left open: the caller's Cancel takes them back.
        }
    }
    void Done() { done_ = true; }

private:
    int count_;
    bool done_ = false;
};

class UnrecordedEdit {
public:
    UnrecordedEdit() : own_(!theHold.Holding() && !theHold.IsSuspended() && !theHold.RestoreOrRedoing()) {
        // mark_ was made before this Begin: with a hold of our own it is idle.
        if (own_) theHold.Begin();
    }
    UnrecordedEdit(const UnrecordedEdit&) = delete;
    UnrecordedEdit& operator=(const UnrecordedEdit&) = delete;
    ~UnrecordedEdit() {
        if (!own_) return;
        if (!done_) {
            try {
                theHold.Restore();
            } catch (...) {
                // The records ran forward again: the edit stays whole, done.
            }
        }
        theHold.Discard();
    }
    void Done() {
        done_ = true;
        mark_.Done();
    }

private:
    bool own_;
    HoldMark mark_;
    bool done_ = false;
};

}  // namespace tavlo
