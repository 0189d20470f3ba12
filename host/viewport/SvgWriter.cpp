/*
 * Turns the lines a graphics window holds as drawn into SVG text. ToString writes the header, a
 * background rectangle of the window's size and then the lines in their stored order, so later
 * lines paint over earlier ones. Write builds the whole text in memory before handing it to the
 * file system, and passes that call's answer on.
 */
#include "host/viewport/SvgWriter.h"

#include "host/foundation/FileSystem.h"
#include "host/graphics/Color.h"
#include "host/graphics/GraphicsWindow.h"

#include <cstdio>
#include <sstream>

using tavlo::FileSystem;

namespace {
// Two decimals are finer than a pixel and keep the file small.
std::string Coord(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(v));
    return buf;
}
}  // namespace

SvgWriter::SvgWriter(const Point3& background) : background_(background) {}

std::string SvgWriter::HexColor(const Point3& c) {
    // Red sits in the lowest byte, so the bytes are printed from low to high: 0x000080FF becomes
    // #ff8000.
    const DWORD packed = Color(c.x, c.y, c.z).ToRGB();  // 0x00BBGGRR
    // Seven characters and the terminator.
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%02lx%02lx%02lx", packed & 0xFFul, (packed >> 8) & 0xFFul,
                  (packed >> 16) & 0xFFul);
    return buf;
}

std::string SvgWriter::ToString(const GraphicsWindow& gw) const {
    std::ostringstream out;
    const int w = gw.getWinSizeX(), h = gw.getWinSizeY();
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << w << "\" height=\"" << h << "\" viewBox=\"0 0 " << w
        << ' ' << h << "\">\n"
        << "<rect x=\"0\" y=\"0\" width=\"" << w << "\" height=\"" << h << "\" fill=\"" << HexColor(background_)
        << "\"/>\n"
        << "<g stroke-width=\"1\" stroke-linecap=\"round\">\n";
    for (const DrawnLine& line : gw.DrawnLines()) {
        out << "<line x1=\"" << Coord(line.pixelA.x) << "\" y1=\"" << Coord(line.pixelA.y) << "\" x2=\""
            << Coord(line.pixelB.x) << "\" y2=\"" << Coord(line.pixelB.y) << "\" stroke=\"" << HexColor(line.color)
            << "\"/>\n";
    }
    out << "</g>\n</svg>\n";
    return out.str();
}

bool SvgWriter::Write(const GraphicsWindow& gw, const std::string& path) const {
    const std::string text = ToString(gw);
    return FileSystem::Replace(path.c_str(), text.data(), text.size(), nullptr);
}
