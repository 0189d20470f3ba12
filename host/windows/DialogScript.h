// DialogScript: what the scripted user will do in modal dialogs. A test
// queues the steps before the call that opens the dialog; the modal loop
// takes them one by one and does them to the dialog that is open. When the
// queue runs dry while a dialog is still open, the modal call fails and the
// failure is written to Failures(), so a dialog never waits for a person.
#pragma once

#include "host/foundation/HostExport.h"
#include "host/windows/WinTypes.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

class HOST_API DialogScript {
public:
    enum class Action { Type, Click, Enter, Escape, CloseBox, Look };
    struct Step {
        Action action = Action::Enter;
        int control = 0;                 // Type and Click
        std::wstring text;               // Type
        std::function<void(HWND)> look;  // Look
    };

    // Types text into edit control (replacing what it held).
    static void QueueType(int control, const wchar_t* text);
    // Clicks a button of the dialog, as a person would: ignored when it is
    // disabled or hidden.
    static void QueueClick(int control);
    // The keys: Enter presses the default button (IDOK without one), Escape
    // sends IDCANCEL.
    static void QueueEnter();
    static void QueueEscape();
    // The close box of the caption; a dialog without a system menu has none,
    // and the click then does nothing.
    static void QueueCloseBox();
    // Looks at the open dialog without touching it (a test reads what the
    // dialog shows).
    static void QueueLook(std::function<void(HWND dialog)> look);

    // Does step to the open dialog (made from template templateId); a
    // control the dialog lacks is reported as a failure.
    static void Perform(HWND dialog, const Step& step, int templateId);
    // Takes the next step; false when none is left.
    static bool Next(Step& step);
    static int Pending();
    static void Report(std::wstring failure);
    static const std::vector<std::wstring>& Failures();
    // Forgets the queue and the failures.
    static void Reset();

private:
    static std::deque<Step>& Queue();
    static std::vector<std::wstring>& FailureList();
};
