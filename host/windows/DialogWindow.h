// DialogWindow: a dialog made from a template. Its messages go to the
// dialog procedure it was made with; a modal one runs until EndDialog.
#pragma once

#include "host/windows/Window.h"

class HOST_API DialogWindow : public Window {
public:
    DialogWindow(int templateId, std::wstring caption, DWORD style, RECT dialogUnits, DLGPROC proc, bool modal);

    // The procedure's answer; false for every message when there is none.
    LRESULT Handle(UINT msg, WPARAM wParam, LPARAM lParam) override;

    int TemplateId() const { return templateId; }
    bool Modal() const { return modal; }
    // EndDialog: the modal loop ends with result once the current message
    // has been answered.
    void End(INT_PTR result);
    bool Ended() const { return ended; }
    INT_PTR Result() const { return result; }
    // The window a modal dialog belongs to; GetParent answers it.
    HWND Owner() const { return owner; }
    void SetOwner(HWND hwnd) { owner = hwnd; }

private:
    int templateId;
    DLGPROC proc;
    bool modal;
    HWND owner = nullptr;
    bool ended = false;
    INT_PTR result = 0;
};
