/*
 * Holds the scripted user's steps and the failures in two process-wide lists, each built on first
 * use inside its accessor. Tests append steps at the back, and the modal loop takes them from the
 * front, so steps run in the order queued. Dialogs that open inside one another draw on this same
 * queue.
 */
#include "host/windows/DialogScript.h"

std::deque<DialogScript::Step>& DialogScript::Queue() {
    static std::deque<Step> queue;
    return queue;
}

std::vector<std::wstring>& DialogScript::FailureList() {
    static std::vector<std::wstring> failures;
    return failures;
}

void DialogScript::QueueType(int control, const wchar_t* text) {
    Queue().push_back(Step{Action::Type, control, text ? text : L"", {}});
}
void DialogScript::QueueClick(int control) { Queue().push_back(Step{Action::Click, control, {}, {}}); }
void DialogScript::QueueEnter() { Queue().push_back(Step{Action::Enter, 0, {}, {}}); }
void DialogScript::QueueEscape() { Queue().push_back(Step{Action::Escape, 0, {}, {}}); }
void DialogScript::QueueCloseBox() { Queue().push_back(Step{Action::CloseBox, 0, {}, {}}); }
void DialogScript::QueueLook(std::function<void(HWND)> look) {
    Queue().push_back(Step{Action::Look, 0, {}, std::move(look)});
}

// The step leaves the queue before it is carried out, so a click that opens a second dialog lets
// that dialog's loop go on with the step after it.
bool DialogScript::Next(Step& step) {
    auto& queue = Queue();
    if (queue.empty()) return false;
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
