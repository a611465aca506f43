// A test's own temporary folder: its name from the running test, and kept
// when the test failed.
#include "temp_folder.h"

#include <gtest/gtest.h>
#include <unistd.h>

namespace {
std::string folder_name(const std::string& kind) {
    std::string name = kind + "-" + std::to_string(::getpid());
    if (const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info())
        name += std::string("-") + info->test_suite_name() + "." + info->name();
    for (char& c : name)
        if (c == '/') c = '_';  // parameterised tests have them in their names
    return name;
}
}  // namespace

TempFolder::TempFolder(const std::string& kind) : TemporaryFolder(folder_name(kind)) {}

TempFolder::~TempFolder() {
    if (::testing::Test::HasFailure()) keep();
}
