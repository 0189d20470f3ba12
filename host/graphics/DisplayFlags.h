// Bits of the flag words that the host passes to an object's Display and
// HitTest calls.
#pragma once

// Display flags.
constexpr int DISP_SUBOBJECT = 0x2;             // the object's sub-objects are shown
constexpr int DISP_COLOR_CHOSEN = 0x1000;       // the line colour is already chosen
constexpr int DISP_EDITED_OBJECT = 0x02000000;  // the object is the one being edited

// Hit-test flags.
constexpr int HIT_SELONLY = 0x1;     // selected items only
constexpr int HIT_UNSELONLY = 0x4;   // unselected items only
constexpr int HIT_ABORTONHIT = 0x8;  // stop at the first hit
