// SvgWriter: writes what a graphics window drew as an SVG image, one line
// element a drawn line, in viewport pixels and in the line's colour, over a
// background of the viewport's size.
#pragma once

#include "host/foundation/HostExport.h"
#include "host/foundation/Point3.h"

#include <string>

class GraphicsWindow;

class HOST_API SvgWriter {
public:
    explicit SvgWriter(const Point3& background = Point3(0.27f, 0.27f, 0.27f));

    std::string ToString(const GraphicsWindow& gw) const;
    // Answers false when the file cannot be written completely.
    bool Write(const GraphicsWindow& gw, const std::string& path) const;

    // The colour as the image writes it: #rrggbb, channels clamped to [0, 1].
    static std::string HexColor(const Point3& c);

private:
    Point3 background_;
};
