// A colour with red, green and blue from 0 to 1, and its packed form
// 0x00BBGGRR (one byte a channel) in which nodes keep their wire colours.
#pragma once

#include "host/foundation/HostExport.h"
#include "host/foundation/Point3.h"
#include "host/foundation/Types.h"

class HOST_API Color {
public:
    float r = 0.0f, g = 0.0f, b = 0.0f;

    constexpr Color() = default;
    constexpr Color(float red, float green, float blue) : r(red), g(green), b(blue) {}
    // From the packed form; the top byte is ignored.
    explicit Color(DWORD packed);

    // The packed form, each channel clamped to [0, 1] and rounded.
    DWORD ToRGB() const;
    operator Point3() const { return Point3(r, g, b); }
};
