// ListBox: a list box holding its items (text, item data, selected state),
// answering the platform's list box messages with its return values (LB_ERR
// for a bad index); LB_FINDSTRINGEXACT ignores case, as the platform's does.
// A list with the extended-selection style takes a click, a ctrl-click and
// a shift-click as a person's mouse would select.
#pragma once

#include "host/windows/Window.h"

#include <string>
#include <vector>

class HOST_API ListBox : public Window {
public:
    ListBox(int id, DWORD style, RECT dialogUnits);

    LRESULT Handle(UINT msg, WPARAM wParam, LPARAM lParam) override;

    enum class Click { Plain, Ctrl, Shift };
    // A mouse click on item index; false (nothing changed) outside the list.
    bool ClickItem(int index, Click how);

    struct Item {
        std::wstring text;
        LPARAM data = 0;
        bool selected = false;
    };
    const std::vector<Item>& Items() const { return items; }
    int HorizontalExtent() const { return extent; }

private:
    bool MultipleSelection() const;
    bool Valid(WPARAM index) const { return index < items.size(); }

    std::vector<Item> items;
    int anchor = 0;
    int extent = 0;
};
