#include "host/app/CommandPanelSvg.h"

#include "host/app/CommandPanel.h"
#include "host/foundation/FileSystem.h"
#include "host/windows/Button.h"
#include "host/windows/ColorManager.h"
#include "host/windows/CustomButton.h"
#include "host/windows/ListBox.h"
#include "host/windows/WinApi.h"
#include "host/windows/Window.h"
#include "host/windows/WindowRegistry.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

using tavlo::FileSystem;

namespace {

constexpr int kItemHeight = 13;  // pixels of one list item
constexpr int kFontSize = 11;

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
        if (c == '&') out += "&amp;";
        else if (c == '<') out += "&lt;";
        else if (c == '>') out += "&gt;";
        else if (c == '"') out += "&quot;";
        else if (c < 0x80) out += static_cast<char>(c);
        else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | ((c >> 12) & 0x0F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

struct Painter {
    std::ostringstream out;
    const IColorManager& colors = *GetColorManager();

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
    COLORREF TextColor(const Window& w) const { return colors.GetColor(w.Enabled() ? 1 : 3); }

    void Control(const Window& w, int dx, int dy) {
        RECT r = w.Pixels();
        r.left += dx;
        r.right += dx;
        r.top += dy;
        r.bottom += dy;
        const int midX = (r.left + r.right) / 2;
        const int baseline = (r.top + r.bottom) / 2 + 4;
        const std::string face = Hex(colors.GetColor(2));
        switch (w.Kind()) {
            case WindowKind::GroupBox: {
                RECT frame = r;
                frame.top += 4;
                Rect(frame, "none", Hex(colors.GetColor(3)));
                HDC dc = GetDC(w.GetHandle());
                const int width = DLGetTextExtent(dc, w.Text().c_str()).cx;
                ReleaseDC(w.GetHandle(), dc);
                Rect(RECT{r.left + 5, r.top, r.left + 9 + width, r.top + 9}, Hex(colors.GetColor(0)), "none");
                Text(r.left + 7, r.top + 8, w.Text(), TextColor(w));
                break;
            }
            case WindowKind::PushButton:
                Rect(r, face, "#000000");
                Text(midX, baseline, w.Text(), TextColor(w), "middle");
                break;
            case WindowKind::CustomButton: {
                const auto& b = static_cast<const CustomButton&>(w);
                const bool pressed = b.Type() == CBT_CHECK && b.Checked();
                Rect(r, pressed ? Hex(b.HighlightColor()) : face, "#000000");
                Text(midX, baseline, w.Text(), TextColor(w), "middle");
                break;
            }
            case WindowKind::CheckBox:
            case WindowKind::RadioButton: {
                const auto& b = static_cast<const Button&>(w);
                const int size = 9;
                const RECT box{r.left, r.top + 1, r.left + size, r.top + 1 + size};
                Rect(box, b.Checked() ? Hex(colors.GetColor(1)) : "#ffffff", "#000000");
                Text(r.left + size + 4, r.top + size, w.Text(), TextColor(w));
                break;
            }
            case WindowKind::Edit:
                Rect(r, "#ffffff", "#000000");
                Text(r.left + 3, baseline, w.Text(), TextColor(w));
                break;
            case WindowKind::Viewport:  // never on a panel page
                break;
            case WindowKind::ListBox: {
                Rect(r, "#ffffff", "#000000");
                const auto& list = static_cast<const ListBox&>(w);
                int y = r.top + 1;
                for (const ListBox::Item& item : list.Items()) {
                    if (y + kItemHeight > r.bottom) break;  // the rest is scrolled out of view
                    if (item.selected)
                        Rect(RECT{r.left + 1, y, r.right - 1, y + kItemHeight}, Hex(colors.GetColor(5)), "none");
                    Text(r.left + 3, y + kItemHeight - 3, item.text, item.selected ? 0xFFFFFF : TextColor(w));
                    y += kItemHeight;
                }
                break;
            }
            case WindowKind::Static: {
                if (w.Style() & SS_SUNKEN) Rect(r, "none", Hex(colors.GetColor(3)));
                const bool centre = (w.Style() & SS_CENTER) != 0;
                std::wstring line;
                int y = r.top + 10;
                std::wstring text = w.Text() + L"\n";
                for (wchar_t c : text) {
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
    Window* panelWindow = WindowRegistry::Find(panel.GetHwnd());
    const int width = panelWindow->Pixels().right;
    int height = 0;
    for (const CommandPanel::Page& page : panel.Pages())
        if (Window* w = WindowRegistry::Find(page.hwnd)) height = std::max(height, static_cast<int>(w->Pixels().bottom));
    height += 8;

    p.out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
          << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << width << "\" height=\"" << height
          << "\" viewBox=\"0 0 " << width << ' ' << height << "\" font-family=\"sans-serif\" font-size=\"" << kFontSize
          << "\">\n";
    p.Rect(RECT{0, 0, width, height}, Hex(p.colors.GetColor(0)), "none");
    const int titlePx = CommandPanel::kTitleHeight * kDialogBaseUnitY / 8;
    for (const CommandPanel::Page& page : panel.Pages()) {
        Window* w = WindowRegistry::Find(page.hwnd);
        if (!w || !w->Shown()) continue;
        const RECT r = w->Pixels();
        p.Rect(RECT{r.left, r.top - titlePx, r.right, r.top - 2}, Hex(p.colors.GetColor(2)), "#000000");
        p.Text((r.left + r.right) / 2, r.top - 5, page.title, p.colors.GetColor(1), "middle");
        for (HWND child : w->Children()) {
            Window* c = WindowRegistry::Find(child);
            if (c && c->Shown()) p.Control(*c, r.left, r.top);
        }
    }
    p.out << "</svg>\n";
    return p.out.str();
}

bool CommandPanelSvg::Write(CommandPanel& panel, const std::string& path) {
    const std::string text = ToString(panel);
    return FileSystem::Replace(path.c_str(), text.data(), text.size(), nullptr);
}
