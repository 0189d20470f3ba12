// HoldEntry: opens a hold entry (theHold.Begin) for its lifetime and cancels
// it at the end unless Accept was called, so that an exception leaves no hold
// open and no half edit recorded.
#pragma once

#include "host/refs/Hold.h"

class HoldEntry {
public:
    HoldEntry() { theHold.Begin(); }
    HoldEntry(const HoldEntry&) = delete;
    HoldEntry& operator=(const HoldEntry&) = delete;
    ~HoldEntry() {
        if (open_) theHold.Cancel();
    }
    void Accept(const wchar_t* name) {
        open_ = false;
        theHold.Accept(name);
    }

private:
    bool open_ = true;
};
