// HeldButton: a custom button's handle, given back however its use ends.
#pragma once

#include "host/windows/ICustButton.h"

namespace tavlo {

class HeldButton {
public:
    explicit HeldButton(HWND hwnd) : button_(GetICustButton(hwnd)) {}
    HeldButton(const HeldButton&) = delete;
    HeldButton& operator=(const HeldButton&) = delete;
    ~HeldButton() {
        if (button_) ReleaseICustButton(button_);
    }
    ICustButton* operator->() const { return button_; }
    explicit operator bool() const { return button_ != nullptr; }

private:
    ICustButton* button_;
};

}  // namespace tavlo
