#include "ui/PanelFixture.h"

#include "host/app/CommandPanelSvg.h"
#include "host/app/IObjParam.h"
#include "host/windows/ColorManager.h"
#include "resources/resource.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace uitest {
namespace {

class PanelPictureTest : public PanelTest {
protected:
    void SetUp() override {
        PanelTest::SetUp();
        cart = MakeCart(&cartNode);
        Open(*cart);
    }
    static std::string Picture() { return CommandPanelSvg::ToString(GetEditingInterface()->GetCommandPanel()); }
    static std::string Hex(int color) {
        const COLORREF c = GetColorManager()->GetColor(color);
        char buf[8];
        std::snprintf(buf, sizeof buf, "#%02lx%02lx%02lx", c & 0xFFul, (c >> 8) & 0xFFul, (c >> 16) & 0xFFul);
        return buf;
    }
    // The fill of the text element showing text, empty when it is not drawn.
    static std::string TextFill(const std::string& svg, const std::string& text) {
        const std::size_t at = svg.find(">" + text + "</text>");
        if (at == std::string::npos) return "";
        const std::size_t fill = svg.rfind("fill=\"", at);
        return svg.substr(fill + 6, 7);
    }
};

// Titles, the group box and every control are drawn; a disabled button is
// greyed and the selected name is drawn light on the selection colour.
TEST_F(PanelPictureTest, ShowsStateOfTheControls) {
    std::string svg = Picture();
    for (const char* text : {"MorvaBlock Parameters", "Components", "Relative Pivot", "Adjust Geometry", "Wheel",
                             "Axle", "Body", "Rename...", "Attach", "Extract"})
        EXPECT_NE(svg.find(std::string(">") + text + "<"), std::string::npos) << text;
    EXPECT_EQ(svg.find(">Spare<"), std::string::npos);  // hidden component
    EXPECT_EQ(TextFill(svg, "Extract"), Hex(3));
    EXPECT_EQ(TextFill(svg, "Axle"), Hex(1));
    EXPECT_EQ(svg.find("fill=\"" + Hex(5) + "\""), std::string::npos);

    user.ClickName(ListPage(), IDC_COMPONENT_LIST, L"Axle");
    user.Click(ListPage(), IDC_ATTACH);
    cart->hidden = 1 << SimpleComposite::kRenameButton;
    cart->SetupUI2();
    svg = Picture();
    EXPECT_EQ(TextFill(svg, "Extract"), Hex(1));
    EXPECT_EQ(TextFill(svg, "Axle"), "#ffffff");
    const std::size_t highlight = svg.find("fill=\"" + Hex(5) + "\"");
    ASSERT_NE(highlight, std::string::npos);
    EXPECT_LT(highlight, svg.find(">Axle<"));
    EXPECT_GT(highlight, svg.find(">Wheel<"));
    EXPECT_EQ(svg.find(">Rename...<"), std::string::npos);
    EXPECT_NE(svg.find("fill=\"" + Hex(COLOR_BUTTON_HIGHLIGHT) + "\""), std::string::npos);  // Attach pressed
}

// Text reaches the picture escaped.
TEST_F(PanelPictureTest, EscapesNames) {
    cart->SetOpName(0, L"A<&>\"B");
    cart->SetupUI2();
    EXPECT_NE(Picture().find(">A&lt;&amp;&gt;&quot;B<"), std::string::npos);
}

}  // namespace
}  // namespace uitest
