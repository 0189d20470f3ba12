// A command mode of the tests' own that takes no mouse and changes nothing
// in the viewports; tests give it the id and the enter and exit they need.
#pragma once

#include "host/app/CommandMode.h"

namespace modetest {

struct PlainMode : CommandMode {
    int Class() override { return VIEWPORT_COMMAND; }
    MouseCallBack* MouseProc(int* numPoints) override {
        if (numPoints) *numPoints = 1;
        return nullptr;
    }
    ChangeForegroundCallback* ChangeFGProc() override { return nullptr; }
    BOOL ChangeFG(CommandMode*) override { return 0; }
};

}  // namespace modetest
