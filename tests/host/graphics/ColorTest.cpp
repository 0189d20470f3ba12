#include "host/graphics/Color.h"

#include <gtest/gtest.h>

namespace {

TEST(ColorTest, PackedFormHoldsRedInTheLowByte) {
    const Color c(0x00FF8000ul);  // blue 0xFF, green 0x80, red 0
    EXPECT_FLOAT_EQ(c.r, 0.0f);
    EXPECT_NEAR(c.g, 128.0f / 255.0f, 1e-6f);
    EXPECT_FLOAT_EQ(c.b, 1.0f);
    EXPECT_EQ(c.ToRGB(), 0x00FF8000ul);
    EXPECT_EQ(Color(0xAB123456ul).ToRGB(), 0x00123456ul);  // the top byte is no colour

    const Point3 p = Color(1.0f, 0.5f, 0.25f);
    EXPECT_EQ(p, Point3(1.0f, 0.5f, 0.25f));
    EXPECT_EQ(Color(3.0f, -2.0f, 0.5f).ToRGB(), 0x008000FFul);
}

}  // namespace
