// On Windows the platform's LoadStringW is not shadowed by the host's loader:
// a module's strings are its own resources, which a plug-in reads through
// the platform's name.
#include "host/app/Loader.h"

#include <gtest/gtest.h>

#include <string>

namespace {

#ifdef _WIN32
// This program holds the composite library's objects and so its string
// table (resources/composite.rc), which only the platform's loader knows.
TEST(LoaderStrings, AModuleOfThePlatformReadsItsOwnResources) {
    wchar_t buffer[32] = L"untouched";
    const int n = LoadStringW(GetModuleHandleW(nullptr), 60012, buffer, 32);
    EXPECT_EQ(std::wstring(buffer, static_cast<std::size_t>(n > 0 ? n : 0)), L"Block");
    EXPECT_EQ(LoadStringW(GetModuleHandleW(nullptr), 60011, buffer, 32), 0);
    EXPECT_EQ(buffer[0], L'\0');
}
#endif

}  // namespace
