// A path in the test temp folder that no other test process uses at the same
// time: ctest may run tests in parallel, and several builds may share /tmp.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <unistd.h>

inline std::string UniqueTempPath(const std::string& file) {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = test ? std::string(test->test_suite_name()) + "." + test->name() : std::string("test");
    for (char& c : name)
        if (c == '/') c = '_';
    return ::testing::TempDir() + name + "-" + std::to_string(getpid()) + "-" + file;
}
