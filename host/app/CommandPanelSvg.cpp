/*
 * Turns the panel's live windows into SVG text. ToString writes the header and background, then
 * for each shown page a title bar, its title and the page's shown children, each of which
 * Painter::Control draws by its window kind. Places come from dialog units scaled by fixed base
 * units, while texts, check states and list items are read from the windows during the call. SVG
 * paints later elements over earlier ones, so boxes are written before the texts that lie on them.
 */
#include "host/app/CommandPanelSvg.h"

#include "host/app/CommandPanel.h"
#include "host/foundation/FileSystem.h"
#include "host/windows/ColorManager.h"
#include "host/windows/CustomButton.h"
#include "host/windows/WinApi.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

using tavlo::FileSystem;

namespace {

constexpr int kItemHeight = 13;  // pixels of one list item
constexpr int kFontSize = 11;

// A COLORREF keeps red in its lowest byte, so the bytes are printed from low to high: 0x000000FF
// gives "#ff0000". The buffer holds exactly the hash sign, six digits and the terminator.
std::string Hex(COLORREF c) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%02lx%02lx%02lx", c & 0xFFul, (c >> 8) & 0xFFul, (c >> 16) & 0xFFul);
    return buf;
}

// UTF-8 with the XML specials escaped.
std::string Escape(const std::wstring& text) {
    std::string out;
    for (wchar_t wc : text) {
        const auto c = static_cast<unsigned long>(wc);
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else if (c == '"')
            out += "&quot;";
        else if (c < 0x80)
            out += static_cast<char>(c);
        else if (c < 0x800) {
            // Two bytes carry 11 bits: 0xE9 gives C3 A9.
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            // Three bytes carry 16 bits: 0x20AC gives E2 82 AC.
            out += static_cast<char>(0xE0 | ((c >> 12) & 0x0F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// The picture is drawn in the pixels of the 8-point dialog font's base
// units of the model, from each window's place in dialog units, so that it
// is the same whatever font metrics the machine has.
int Scale(int units, int base, int divisor) { return (units * base + divisor / 2) / divisor; }

// A horizontal unit is a quarter of the base width, a vertical one an eighth of the base height.
// Adding half the divisor rounds to the nearest pixel: with a base of 6, 7 units across give (42 +
// 2) / 4 = 11. Each edge is scaled by itself, so siblings that share an edge in dialog units share
// it in the picture too.
RECT PictureRect(HWND hwnd) {
    const RECT du = WindowDialogUnits(hwnd);
    return RECT{Scale(du.left, kDialogBaseUnitX, 4), Scale(du.top, kDialogBaseUnitY, 8),
                Scale(du.right, kDialogBaseUnitX, 4), Scale(du.bottom, kDialogBaseUnitY, 8)};
}

// The extra character makes room for the terminator GetWindowText writes; resizing to the copied
// count drops it again. A window without text still gives a valid one-character buffer and ends as
// an empty string.
std::wstring TextOf(HWND hwnd) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLength(hwnd)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowText(hwnd, &text[0], static_cast<int>(text.size()))));
    return text;
}

DWORD StyleOf(HWND hwnd) { return static_cast<DWORD>(GetWindowLongPtr(hwnd, GWL_STYLE)); }
// Looks at the window's own style bit, whereas IsWindowVisible would also require every parent to
// be shown. A control therefore counts as shown even if the panel around it is hidden.
bool Shown(HWND hwnd) { return IsWindow(hwnd) && (StyleOf(hwnd) & WS_VISIBLE) != 0; }

// Collects the SVG elements in drawing order. As used here, color 0 is the background, 1 the text,
// 2 faces and title bars, 3 frames and disabled text, and 5 a selected list row.
struct Painter {
    std::ostringstream out;
    const IColorManager& colors = *GetColorManager();

    // Right and bottom are exclusive, so width and height are plain differences. The fill and
    // stroke strings go out unescaped and must be color values or "none".
    void Rect(const RECT& r, const std::string& fill, const std::string& stroke) {
        out << "<rect x=\"" << r.left << "\" y=\"" << r.top << "\" width=\"" << r.right - r.left << "\" height=\""
            << r.bottom - r.top << "\" fill=\"" << fill << "\" stroke=\"" << stroke << "\"/>\n";
    }
    // anchor: start, middle or end; y is the baseline.
    void Text(int x, int y, const std::wstring& text, COLORREF color, const char* anchor = "start") {
        if (text.empty()) return;
        out << "<text x=\"" << x << "\" y=\"" << y << "\" fill=\"" << Hex(color) << "\" text-anchor=\"" << anchor
            << "\">" << Escape(text) << "</text>\n";
    }
    COLORREF TextColor(HWND w) const { return colors.GetColor(IsWindowEnabled(w) ? 1 : 3); }
    // dx and dy are the page's corner in the picture; a child's own rectangle is counted from its
    // page, so they are added first.
    void Control(HWND w, int dx, int dy) {
        RECT r = PictureRect(w);
        r.left += dx;
        r.right += dx;
        r.top += dy;
        r.bottom += dy;
        const int midX = (r.left + r.right) / 2;
        // Text is placed by its baseline, so 4 pixels below the middle roughly centers the
        // 11-pixel font: a control from 20 to 34 gets its baseline at 31.
        const int baseline = (r.top + r.bottom) / 2 + 4;
        const std::string face = Hex(colors.GetColor(2));
        const std::wstring text = TextOf(w);
        const DWORD style = StyleOf(w);
        switch (WindowKindOf(w)) {
            case WindowKind::GroupBox: {
                RECT frame = r;
                // Lowers the top line to run behind the middle of the caption, which starts at
                // r.top.
                frame.top += 4;
                Rect(frame, "none", Hex(colors.GetColor(3)));
                HDC dc = GetDC(w);
                const int width = static_cast<int>(DLGetTextExtent(dc, text.c_str()).cx);
                ReleaseDC(w, dc);
                // A strip in the background color breaks the frame line behind the caption, with 2
                // pixels to spare on each side. For a left edge of 10 and a text 30 wide, the
                // strip runs from 15 to 49 and the text from 17 to 47.
                Rect(RECT{r.left + 5, r.top, r.left + 9 + width, r.top + 9}, Hex(colors.GetColor(0)), "none");
                Text(r.left + 7, r.top + 8, text, TextColor(w));
                break;
            }
            case WindowKind::PushButton:
                Rect(r, face, "#000000");
                Text(midX, baseline, text, TextColor(w), "middle");
                break;
            case WindowKind::CustomButton: {
                // The type is asked first, so a custom button of another type is drawn with the
                // plain face whatever its check state.
                const bool pressed =
                    SendMessage(w, CBM_GETTYPE, 0, 0) == CBT_CHECK && SendMessage(w, BM_GETCHECK, 0, 0) == BST_CHECKED;
                const auto highlight = static_cast<COLORREF>(SendMessage(w, CBM_GETHIGHLIGHT, 0, 0));
                Rect(r, pressed ? Hex(highlight) : face, "#000000");
                Text(midX, baseline, text, TextColor(w), "middle");
                break;
            }
            case WindowKind::CheckBox:
            case WindowKind::RadioButton: {
                // Only BST_CHECKED fills the box; an indeterminate check box is drawn like an
                // unchecked one.
                const bool checked = SendMessage(w, BM_GETCHECK, 0, 0) == BST_CHECKED;
                const int size = 9;
                const RECT box{r.left, r.top + 1, r.left + size, r.top + 1 + size};
                Rect(box, checked ? Hex(colors.GetColor(1)) : "#ffffff", "#000000");
                Text(r.left + size + 4, r.top + size, text, TextColor(w));
                break;
            }
            case WindowKind::Edit:
                Rect(r, "#ffffff", "#000000");
                Text(r.left + 3, baseline, text, TextColor(w));
                break;
            case WindowKind::Viewport:  // never on a panel page
                break;
            case WindowKind::ListBox: {
                Rect(r, "#ffffff", "#000000");
                const auto count = static_cast<int>(SendMessage(w, LB_GETCOUNT, 0, 0));
                int y = r.top + 1;
                for (int i = 0; i < count; ++i) {
                    // Only rows that fit whole are drawn. In a box from 0 to 30 the rows start at
                    // 1 and 14; a third would end at 40, so the loop stops.
                    if (y + kItemHeight > r.bottom) break;  // the rest is scrolled out of view
                    const auto index = static_cast<WPARAM>(i);
                    // LB_GETSEL answers LB_ERR, which is negative, on failure, so the test is for
                    // a positive value rather than for nonzero.
                    const bool selected = SendMessage(w, LB_GETSEL, index, 0) > 0;
                    std::wstring item(static_cast<std::size_t>(SendMessage(w, LB_GETTEXTLEN, index, 0)) + 1, L'\0');
                    item.resize(static_cast<std::size_t>(
                        SendMessage(w, LB_GETTEXT, index, reinterpret_cast<LPARAM>(&item[0]))));
                    if (selected)
                        Rect(RECT{r.left + 1, y, r.right - 1, y + kItemHeight}, Hex(colors.GetColor(5)), "none");
                    Text(r.left + 3, y + kItemHeight - 3, item, selected ? 0xFFFFFF : TextColor(w));
                    y += kItemHeight;
                }
                break;
            }
            case WindowKind::Static: {
                if (style & SS_SUNKEN) Rect(r, "none", Hex(colors.GetColor(3)));
                const bool centre = (style & SS_CENTER) != 0;
                std::wstring line;
                int y = r.top + 10;
                // The added newline makes the loop write the last line as well. "a\nb" gives
                // baselines at r.top + 10 and r.top + 23; an empty line writes no element but
                // still moves y down.
                for (wchar_t c : text + L"\n") {
                    if (c != L'\n') {
                        line += c;
                        continue;
                    }
                    Text(centre ? midX : r.left, y, line, TextColor(w), centre ? "middle" : "start");
                    line.clear();
                    y += kItemHeight;
                }
                break;
            }
            case WindowKind::Dialog:
                break;
        }
    }
};

}  // namespace

std::string CommandPanelSvg::ToString(CommandPanel& panel) {
    Painter p;
    const int width = PictureRect(panel.GetHwnd()).right;
    int height = 0;
    // Hidden pages count towards the height too, since only the window's existence is tested.
    // Without pages the picture is just the 8-pixel margin high.
    for (const CommandPanel::Page& page : panel.Pages())
        if (IsWindow(page.hwnd)) height = (std::max)(height, static_cast<int>(PictureRect(page.hwnd).bottom));
    height += 8;

    p.out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
          << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << width << "\" height=\"" << height
          << "\" viewBox=\"0 0 " << width << ' ' << height << "\" font-family=\"sans-serif\" font-size=\"" << kFontSize
          << "\">\n";
    p.Rect(RECT{0, 0, width, height}, Hex(p.colors.GetColor(0)), "none");
    // Title bars are not windows of the page: each is drawn in the space above the page's top,
    // which the panel's layout has to leave free.
    const int titlePx = CommandPanel::kTitleHeight * kDialogBaseUnitY / 8;
    for (const CommandPanel::Page& page : panel.Pages()) {
        if (!Shown(page.hwnd)) continue;
        const RECT r = PictureRect(page.hwnd);
        p.Rect(RECT{r.left, r.top - titlePx, r.right, r.top - 2}, Hex(p.colors.GetColor(2)), "#000000");
        p.Text((r.left + r.right) / 2, r.top - 5, page.title, p.colors.GetColor(1), "middle");
        // Children are drawn in the order ChildWindows gives them, so where two overlap, the later
        // one covers the earlier.
        for (HWND child : ChildWindows(page.hwnd))
            if (Shown(child)) p.Control(child, r.left, r.top);
    }
    p.out << "</svg>\n";
    return p.out.str();
}

// The whole text is built before the file system is called, and the result of the replacement is
// passed straight back.
bool CommandPanelSvg::Write(CommandPanel& panel, const std::string& path) {
    const std::string text = ToString(panel);
    return FileSystem::Replace(path.c_str(), text.data(), text.size(), nullptr);
}
