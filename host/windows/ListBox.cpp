/*
 * Answers list box messages out of a vector whose positions are the indexes the messages speak of.
 * LB_SETSEL and ClickItem change the same selected flags, while the anchor left by a plain or ctrl
 * click is where a later shift-click starts its run. Messages without a case here go on to Window.
 */
#include "host/windows/ListBox.h"

#include <algorithm>
#include <cwchar>
#include <cwctype>

namespace {
// The exact search of a list box does not tell capitals from small letters.
bool SameIgnoringCase(const std::wstring& a, const wchar_t* b) {
    std::size_t i = 0;
    for (; i < a.size() && b[i]; ++i)
        if (std::towlower(static_cast<wint_t>(a[i])) != std::towlower(static_cast<wint_t>(b[i]))) return false;
    // Both texts must end together, or a prefix would match: "Ab" against "abc" leaves the loop at
    // i = 2 with b[2] still 'c', so the answer is false.
    return i == a.size() && !b[i];
}
}  // namespace

ListBox::ListBox(int controlId, DWORD windowStyle, RECT du)
    : Window(WindowKind::ListBox, controlId, L"", windowStyle, du) {}

bool ListBox::MultipleSelection() const { return (Style() & LBS_EXTENDEDSEL) != 0; }

LRESULT ListBox::Handle(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case LB_RESETCONTENT:
            items.clear();
            anchor = 0;
            return 0;
        case LB_ADDSTRING: {
            const auto* s = reinterpret_cast<const wchar_t*>(lParam);
            Item item{s ? s : L"", 0, false};
            auto at = items.end();
            // upper_bound places a text after its equals, so duplicates keep the order they were
            // added in. The comparison goes by character code: "B" sorts before "a".
            if (Style() & LBS_SORT)
                at = std::upper_bound(items.begin(), items.end(), item,
                                      [](const Item& a, const Item& b) { return a.text < b.text; });
            // The insertion may move the storage, so the index is worked out from the iterator it
            // returns and not from at.
            const auto placed = items.insert(at, std::move(item));
            return static_cast<LRESULT>(placed - items.begin());
        }
        case LB_GETCOUNT:
            return static_cast<LRESULT>(items.size());
        case LB_SETITEMDATA:
            // WPARAM is unsigned, so an index of -1 arrives as a huge value and fails the single
            // comparison in Valid.
            if (!Valid(wParam)) return LB_ERR;
            items[wParam].data = lParam;
            return 1;
        case LB_GETITEMDATA:
            return Valid(wParam) ? items[wParam].data : LB_ERR;
        case LB_SETSEL: {
            // lParam -1 means every item; a single-selection list refuses.
            if (!MultipleSelection()) return LB_ERR;
            if (lParam == -1) {
                for (Item& item : items) item.selected = wParam != 0;
                return 0;
            }
            if (lParam < 0 || !Valid(static_cast<WPARAM>(lParam))) return LB_ERR;
            items[static_cast<std::size_t>(lParam)].selected = wParam != 0;
            return 0;
        }
        case LB_GETSEL:
            return Valid(wParam) ? (items[wParam].selected ? 1 : 0) : LB_ERR;
        case LB_GETSELCOUNT:
            if (!MultipleSelection()) return LB_ERR;
            return std::count_if(items.begin(), items.end(), [](const Item& i) { return i.selected; });
        case LB_GETTEXTLEN:
            return Valid(wParam) ? static_cast<LRESULT>(items[wParam].text.size()) : LB_ERR;
        case LB_GETTEXT: {
            // The buffer must hold the text and its terminator (LB_GETTEXTLEN + 1).
            auto* buffer = reinterpret_cast<wchar_t*>(lParam);
            if (!Valid(wParam) || !buffer) return LB_ERR;
            const std::wstring& s = items[wParam].text;
            // The extra character is the terminator; the length returned leaves it out.
            std::wmemcpy(buffer, s.c_str(), s.size() + 1);
            return static_cast<LRESULT>(s.size());
        }
        case LB_FINDSTRINGEXACT: {
            // Searches after item wParam (-1: from the start), wrapping round.
            const auto* s = reinterpret_cast<const wchar_t*>(lParam);
            const std::size_t n = items.size();
            if (!s || n == 0) return LB_ERR;
            // With five items and wParam 3 the order is 4, 0, 1, 2, 3, so the item named by wParam
            // is tried last. With wParam 4, start is 5 and the remainder below brings it back to
            // 0.
            const std::size_t start = wParam == static_cast<WPARAM>(-1) || wParam >= n ? 0 : wParam + 1;
            for (std::size_t k = 0; k < n; ++k) {
                const std::size_t i = (start + k) % n;
                if (SameIgnoringCase(items[i].text, s)) return static_cast<LRESULT>(i);
            }
            return LB_ERR;
        }
        case LB_SETHORIZONTALEXTENT:
            extent = static_cast<int>(wParam);
            return 0;
        case LB_GETHORIZONTALEXTENT:
            return extent;
        default:
            return Window::Handle(msg, wParam, lParam);
    }
}

bool ListBox::ClickItem(int index, Click how) {
    if (index < 0 || index >= static_cast<int>(items.size())) return false;
    // A single-selection list treats ctrl and shift clicks as plain ones, so a click leaves
    // exactly one item selected there.
    if (!MultipleSelection() || how == Click::Plain) {
        for (Item& item : items) item.selected = false;
        items[static_cast<std::size_t>(index)].selected = true;
        anchor = index;
    } else if (how == Click::Ctrl) {
        items[static_cast<std::size_t>(index)].selected = !items[static_cast<std::size_t>(index)].selected;
        // The anchor moves here even when the click has just deselected the item.
        anchor = index;
    } else {
        // Shift: the run from the anchor to here, and nothing else.
        const int lo = std::min(anchor, index);
        // With the anchor at 4, a shift-click on 1 selects 1 to 4. The anchor stays put, so a
        // shift-click on 6 after that selects 4 to 6.
        const int hi = std::max(anchor, index);
        for (int i = 0; i < static_cast<int>(items.size()); ++i)
            items[static_cast<std::size_t>(i)].selected = i >= lo && i <= hi;
    }
    return true;
}
