// CustomButton: the window of the host's own button. Its state is reached
// through an ICustButton taken with GetICustButton: push or check type, the
// highlight colour of a pressed check button, and checked.
#pragma once

#include "host/windows/Window.h"

// Types of the host's custom button.
constexpr int CBT_PUSH = 0;
constexpr int CBT_CHECK = 1;

class HOST_API CustomButton : public Window {
public:
    CustomButton(int id, std::wstring text, DWORD style, RECT dialogUnits);

    int Type() const { return type; }
    void SetType(int t) { type = t; }
    bool Checked() const { return checked; }
    void SetChecked(bool on) { checked = on; }
    COLORREF HighlightColor() const { return highlight; }
    void SetHighlightColor(COLORREF c) { highlight = c; }

private:
    int type = CBT_PUSH;
    bool checked = false;
    COLORREF highlight = 0;
};
