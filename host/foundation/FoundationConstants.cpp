// The DLL defines the constants of these exported classes, so that it
// exports them: a plug-in that binds one by reference (std::min, a test's
// EXPECT_EQ) imports it on Windows.
#include "host/foundation/ISave.h"
#include "host/foundation/NameTab.h"

constexpr std::size_t ISave::kHeaderSize;
constexpr std::size_t NameTab::kCachedPlaces;
