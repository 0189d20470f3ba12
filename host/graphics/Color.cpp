#include "host/graphics/Color.h"

#include <algorithm>
#include <cmath>

namespace {
float Channel(DWORD packed, int shift) { return static_cast<float>((packed >> shift) & 0xFFu) / 255.0f; }

DWORD Byte(float v) {
    // NaN goes to 0 with the clamp below, never into the cast.
    const float c = std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f);
    return static_cast<DWORD>(std::lround(c * 255.0f));
}
}  // namespace

Color::Color(DWORD packed) : r(Channel(packed, 0)), g(Channel(packed, 8)), b(Channel(packed, 16)) {}

DWORD Color::ToRGB() const { return Byte(r) | (Byte(g) << 8) | (Byte(b) << 16); }
