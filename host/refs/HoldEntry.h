// HoldEntry: opens a hold entry (theHold.Begin) for its lifetime and cancels
// it at the end unless Accept was called, so that an exception leaves no hold
// open and no half edit recorded. Made with begin false it opens nothing (the
// caller's hold is open already) and Accept does nothing.
//
// HoldMark: marks the open records of the caller's hold; unless Done was
// called, the records put after the mark are undone and discarded at the
// end, so that an edit failing inside the caller's hold leaves it as it was.
#pragma once

#include "host/refs/Hold.h"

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
