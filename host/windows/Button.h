// Button: a push button, check box, radio button or group box, with its
// checked state (BM_GETCHECK, BM_SETCHECK).
#pragma once

#include "host/windows/Window.h"

class HOST_API Button : public Window {
public:
    Button(WindowKind kind, int id, std::wstring text, DWORD style, RECT dialogUnits);

    LRESULT Handle(UINT msg, WPARAM wParam, LPARAM lParam) override;

    bool Checked() const { return checked; }
    void SetChecked(bool on) { checked = on; }
    bool IsDefault() const { return Kind() == WindowKind::PushButton && (Style() & 0xF) == BS_DEFPUSHBUTTON; }

private:
    bool checked = false;
};
