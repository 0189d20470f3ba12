// A file name in the temporary folder that no other test process uses: test
// programs run side by side (ctest -j, and other checkouts on the same
// machine), so a fixed name would let one overwrite another's file.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>
#include <string>

inline std::string TempPath(const std::string& name) {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string unique = std::to_string(static_cast<long>(::getpid()));
    if (test) unique += std::string("-") + test->test_suite_name() + "-" + test->name();
    return ::testing::TempDir() + unique + "-" + name;
}
