// XFormModes: the command modes an object hands the host when one of its
// sub-object levels is entered, one per tool of the host's main toolbar.
// The host runs them when the user picks that tool; a null field leaves the
// tool without a sub-object mode. The modes stay the object's.
#pragma once

#include "host/foundation/HostExport.h"

class CommandMode;

class HOST_API XFormModes {
public:
    XFormModes() = default;
    XFormModes(CommandMode* moveMode, CommandMode* rotateMode, CommandMode* scaleMode, CommandMode* uscaleMode,
               CommandMode* squashMode, CommandMode* selectMode)
        : move(moveMode),
          rotate(rotateMode),
          scale(scaleMode),
          uscale(uscaleMode),
          squash(squashMode),
          select(selectMode) {}

    CommandMode* move = nullptr;
    CommandMode* rotate = nullptr;
    CommandMode* scale = nullptr;   // non-uniform scale
    CommandMode* uscale = nullptr;  // uniform scale
    CommandMode* squash = nullptr;
    CommandMode* select = nullptr;
};
