/*
 * Holds a first-in, first-out queue of user actions and plays them on a dialog. The Queue
 * functions append steps, Next takes the oldest one out, and Perform carries a step out through
 * UserInput or records a failure. The queue and the failure list are static and shared by the
 * whole program, so whatever one script leaves behind is seen by the next until Reset clears both.
 */
#include "host/windows/DialogScript.h"

#include "host/windows/UserInput.h"
#include "host/windows/WinApi.h"

#include <string>

std::deque<DialogScript::Step>& DialogScript::Queue() {
    static std::deque<Step> queue;
    return queue;
}

std::vector<std::wstring>& DialogScript::FailureList() {
    static std::vector<std::wstring> failures;
    return failures;
}

void DialogScript::QueueType(int control, const wchar_t* text) {
    // A null text is queued as an empty one, since a std::wstring cannot be built from null.
    Queue().push_back(Step{Action::Type, control, text ? text : L"", {}});
}
void DialogScript::QueueClick(int control) { Queue().push_back(Step{Action::Click, control, {}, {}}); }
void DialogScript::QueueEnter() { Queue().push_back(Step{Action::Enter, 0, {}, {}}); }
void DialogScript::QueueEscape() { Queue().push_back(Step{Action::Escape, 0, {}, {}}); }
void DialogScript::QueueCloseBox() { Queue().push_back(Step{Action::CloseBox, 0, {}, {}}); }
void DialogScript::QueueLook(std::function<void(HWND)> look) {
    Queue().push_back(Step{Action::Look, 0, {}, std::move(look)});
}

bool DialogScript::Next(Step& step) {
    auto& queue = Queue();
    // With nothing queued, step keeps its old content, so the answer has to be checked before
    // using it.
    if (queue.empty()) return false;
    // Moved out before the pop destroys the front element. The step is gone from the queue from
    // here on, whether or not it is performed.
    step = std::move(queue.front());
    queue.pop_front();
    return true;
}

int DialogScript::Pending() { return static_cast<int>(Queue().size()); }
void DialogScript::Report(std::wstring failure) { FailureList().push_back(std::move(failure)); }
const std::vector<std::wstring>& DialogScript::Failures() { return FailureList(); }

void DialogScript::Reset() {
    Queue().clear();
    FailureList().clear();
}

void DialogScript::Perform(HWND dialog, const Step& step, int templateId) {
    HWND control = nullptr;
    // Only typing and clicking need a control; the other actions go to the dialog itself.
    if (step.action == DialogScript::Action::Type || step.action == DialogScript::Action::Click) {
        control = GetDlgItem(dialog, step.control);
        if (!control) {
            // A missing control is recorded and the step dropped without stopping anything, so a
            // test has to read Failures to notice it.
            DialogScript::Report(L"dialog " + std::to_wstring(templateId) + L" has no control " +
                                 std::to_wstring(step.control));
            return;
        }
    }
    switch (step.action) {
        case DialogScript::Action::Type:
            UserInput::Type(control, step.text.c_str());
            break;
        case DialogScript::Action::Click:
            UserInput::Click(control);
            break;
        case DialogScript::Action::Enter:
            UserInput::PressEnter(dialog);
            break;
        case DialogScript::Action::Escape:
            UserInput::PressEscape(dialog);
            break;
        case DialogScript::Action::CloseBox:
            UserInput::PressCloseBox(dialog);
            break;
        case DialogScript::Action::Look:
            // Calling an empty std::function would throw, so a look queued without one does
            // nothing.
            if (step.look) step.look(dialog);
            break;
    }
}
