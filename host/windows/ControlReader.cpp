/*
 * Reads controls by sending them window messages and calls, looking each one up by its id on the
 * page at every call. List items and selected items share one loop, and both text readers ask for
 * the length first, then copy into a buffer of that size. A missing control or a failed call gives
 * an empty or false answer, so callers cannot tell it from a control that is really empty or off.
 */
#include "host/windows/ControlReader.h"

#include "host/windows/ICustButton.h"
#include "host/windows/WinApi.h"

namespace {

std::wstring ItemText(HWND list, int i) {
    const LRESULT length = SendMessage(list, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0);
    // Covers an empty item as well as LB_ERR, which is negative.
    if (length <= 0) return std::wstring();
    // One more than the length, since the copy also writes a terminator: a five-letter item needs
    // six.
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    const LRESULT copied = SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&text[0]));
    // Cuts off the terminator and any unused tail; an answer outside 1..length gives an empty
    // text.
    text.resize(copied > 0 && copied <= length ? static_cast<std::size_t>(copied) : 0);
    return text;
}

std::vector<std::wstring> Items(HWND page, int list, bool selectedOnly) {
    std::vector<std::wstring> items;
    HWND box = GetDlgItem(page, list);
    if (!box) return items;
    const LRESULT count = SendMessage(box, LB_GETCOUNT, 0, 0);
    // A count of LB_ERR (-1) ends the loop before its first pass. LB_GETSEL must be compared with
    // zero, because its error value is nonzero too.
    for (int i = 0; i < count; ++i)
        if (!selectedOnly || SendMessage(box, LB_GETSEL, static_cast<WPARAM>(i), 0) > 0)
            items.push_back(ItemText(box, i));
    return items;
}

}  // namespace

std::vector<std::wstring> ControlReader::ListItems(HWND page, int list) { return Items(page, list, false); }

std::vector<std::wstring> ControlReader::SelectedItems(HWND page, int list) { return Items(page, list, true); }

std::wstring ControlReader::Text(HWND page, int control) {
    HWND hwnd = GetDlgItem(page, control);
    const int length = hwnd ? GetWindowTextLength(hwnd) : 0;
    if (length <= 0) return std::wstring();
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    const int copied = GetWindowText(hwnd, &text[0], length + 1);
    text.resize(copied > 0 && copied <= length ? static_cast<std::size_t>(copied) : 0);
    return text;
}

bool ControlReader::IsEnabled(HWND page, int control) {
    HWND hwnd = GetDlgItem(page, control);
    return hwnd && IsWindowEnabled(hwnd);
}

bool ControlReader::IsVisible(HWND page, int control) {
    HWND hwnd = GetDlgItem(page, control);
    return hwnd && IsWindowVisible(hwnd);
}

bool ControlReader::IsChecked(HWND page, int control) {
    HWND hwnd = GetDlgItem(page, control);
    if (!hwnd) return false;
    // The custom button is tried first and released once read; other controls are asked with
    // BM_GETCHECK.
    if (ICustButton* button = GetICustButton(hwnd)) {
        const bool checked = button->IsChecked();
        ReleaseICustButton(button);
        return checked;
    }
    // A three-state box in its indeterminate state reads as unchecked.
    return SendMessage(hwnd, BM_GETCHECK, 0, 0) == BST_CHECKED;
}
