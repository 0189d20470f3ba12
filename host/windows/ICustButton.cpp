#include "host/windows/ICustButton.h"

#include "host/windows/CustomButton.h"
#include "host/windows/WindowRegistry.h"

namespace {
int outstanding = 0;
}  // namespace

ICustButton::ICustButton(HWND button) : hwnd(button) {}

CustomButton* ICustButton::Button() const { return dynamic_cast<CustomButton*>(WindowRegistry::Find(hwnd)); }

void ICustButton::SetType(int type) {
    if (CustomButton* b = Button()) b->SetType(type);
}

void ICustButton::SetHighlightColor(COLORREF color) {
    if (CustomButton* b = Button()) b->SetHighlightColor(color);
}

BOOL ICustButton::IsChecked() {
    CustomButton* b = Button();
    return b && b->Checked();
}

void ICustButton::SetCheck(BOOL checked) {
    if (CustomButton* b = Button()) b->SetChecked(checked != 0);
}

void ICustButton::Enable(BOOL enable) {
    if (CustomButton* b = Button()) b->SetEnabled(enable != 0);
}

BOOL ICustButton::IsEnabled() {
    CustomButton* b = Button();
    return b && b->Enabled();
}

ICustButton* GetICustButton(HWND hwnd) {
    if (!dynamic_cast<CustomButton*>(WindowRegistry::Find(hwnd))) return nullptr;
    auto* button = new ICustButton(hwnd);  // counted once it exists
    ++outstanding;
    return button;
}

void ReleaseICustButton(ICustButton* button) {
    if (!button) return;
    --outstanding;
    delete button;
}

int CustButtonsOutstanding() { return outstanding; }
