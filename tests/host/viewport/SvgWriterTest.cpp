/*
 * Draws into a GraphicsWindow, turns its recorded lines into SVG text and checks that text against
 * the same recording. The line elements are read back with a regular expression, so positions are
 * compared as numbers within a tolerance and colours as exact strings. Colour components out of
 * range and writing to a file are checked separately.
 */
#include "host/graphics/GraphicsWindow.h"
#include "host/viewport/SvgWriter.h"

#include "support/TempPath.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct SvgLine {
    float x1, y1, x2, y2;
    std::string stroke;
};

std::vector<SvgLine> ParseLines(const std::string& svg) {
    // Elements with another attribute order or upper-case hex digits do not match and are skipped,
    // so a change of format shows up as a wrong line count.
    static const std::regex line(
        R"re(<line x1="([-0-9.]+)" y1="([-0-9.]+)" x2="([-0-9.]+)" y2="([-0-9.]+)" stroke="(#[0-9a-f]{6})"/>)re");
    std::vector<SvgLine> out;
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), line); it != std::sregex_iterator(); ++it) {
        const std::smatch& m = *it;
        out.push_back({std::stof(m[1]), std::stof(m[2]), std::stof(m[3]), std::stof(m[4]), m[5]});
    }
    return out;
}

TEST(SvgWriterTest, TheImageHoldsTheLinesDrawn) {
    GraphicsWindow gw(300, 150);
    gw.setView(Matrix3());
    gw.setOrthographic(10.0f);
    const Point3 tri[3] = {{0, 0, 0}, {5, 0, 0}, {0, 5, 0}};
    gw.setColor(LINE_COLOR, 1.0f, 0.0f, 0.0f);
    gw.polyline(3, tri, nullptr, 1, nullptr);
    const Point3 seg[2] = {{-3, -3, 0}, {-1, 2, 0}};
    gw.setColor(LINE_COLOR, 0.0f, 0.5f, 1.0f);
    gw.segment(seg, 1);

    const std::string svg = SvgWriter().ToString(gw);
    EXPECT_NE(svg.find("width=\"300\" height=\"150\""), std::string::npos);
    const std::vector<SvgLine> lines = ParseLines(svg);
    const auto& drawn = gw.DrawnLines();
    // The sizes must agree before the loop indexes both lists.
    ASSERT_EQ(lines.size(), drawn.size());
    ASSERT_EQ(lines.size(), 4u);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_NEAR(lines[i].x1, drawn[i].pixelA.x, 0.01f);
        EXPECT_NEAR(lines[i].y1, drawn[i].pixelA.y, 0.01f);
        EXPECT_NEAR(lines[i].x2, drawn[i].pixelB.x, 0.01f);
        EXPECT_NEAR(lines[i].y2, drawn[i].pixelB.y, 0.01f);
        EXPECT_EQ(lines[i].stroke, SvgWriter::HexColor(drawn[i].color));
    }
    EXPECT_EQ(lines[0].stroke, "#ff0000");
    // Half of 255 is 127.5, which rounds up to 128, or 80 in hex.
    EXPECT_EQ(lines[3].stroke, "#0080ff");
    // At 10 pixels a unit around the centre (150, 75), with y running down, the point (-3, -3)
    // lands at 150 - 30 = 120 and 75 + 30 = 105.
    EXPECT_NEAR(lines[3].x1, 120.0f, 0.01f);
    EXPECT_NEAR(lines[3].y1, 105.0f, 0.01f);
}

TEST(SvgWriterTest, ColoursAreClampedToTheirRange) {
    EXPECT_EQ(SvgWriter::HexColor(Point3(2.0f, -1.0f, 0.5f)), "#ff0080");
    // A NaN component comes out as 00.
    EXPECT_EQ(SvgWriter::HexColor(Point3(std::nanf(""), 0.0f, 1.0f)), "#0000ff");
}

TEST(SvgWriterTest, WritesAFileAndReportsAFailure) {
    GraphicsWindow gw(10, 10);
    const std::string path = TempPath("svgwriter_test.svg");
    ASSERT_TRUE(SvgWriter().Write(gw, path));
    std::ifstream in(path);
    std::stringstream content;
    content << in.rdbuf();
    EXPECT_EQ(content.str(), SvgWriter().ToString(gw));
    std::remove(path.c_str());

    EXPECT_FALSE(SvgWriter().Write(gw, "/nonexistent-directory/picture.svg"));
}

}  // namespace
