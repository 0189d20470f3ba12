// CustomButton: the window of the host's own button. Its state is reached
// through an ICustButton taken with GetICustButton: push or check type, the
// highlight colour of a pressed check button, and checked.
#pragma once

#include "host/windows/Window.h"

// Types of the host's custom button.
constexpr int CBT_PUSH = 0;
constexpr int CBT_CHECK = 1;

// The custom button's own messages, answered alike by the model's button and
// by the real window class: ICustButton reaches either through them.
constexpr UINT CBM_IDENTIFY = 0x0400 + 0x7C00;  // answers kCustomButtonMark
constexpr UINT CBM_SETTYPE = CBM_IDENTIFY + 1;
constexpr UINT CBM_GETTYPE = CBM_IDENTIFY + 2;
constexpr UINT CBM_SETHIGHLIGHT = CBM_IDENTIFY + 3;
constexpr UINT CBM_GETHIGHLIGHT = CBM_IDENTIFY + 4;
constexpr LRESULT kCustomButtonMark = 0x43427574;
// The real window class of the custom button.
constexpr const wchar_t* kCustomButtonClass = L"TavloCustomButton";

class HOST_API CustomButton : public Window {
public:
    CustomButton(int id, std::wstring text, DWORD style, RECT dialogUnits);

    // The CBM_ messages, BM_GETCHECK and BM_SETCHECK.
    LRESULT Handle(UINT msg, WPARAM wParam, LPARAM lParam) override;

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
