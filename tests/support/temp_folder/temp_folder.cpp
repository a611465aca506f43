/*
 * Makes and removes a test's folder, under a name built from the kind, the process id and the
 * running test.
 */
#include "temp_folder.h"

#include <gtest/gtest.h>
#include <unistd.h>

namespace fs = std::filesystem;

TempFolder::TempFolder(const std::string& kind) {
    std::string name = kind + "-" + std::to_string(::getpid());
    if (const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info())
        name += std::string("-") + info->test_suite_name() + "." + info->name();
    for (char& c : name)
        if (c == '/') c = '_';  // parameterised tests have them in their names
    path_ = fs::temp_directory_path() / name;
    // Process ids come round again, so an earlier run's leftovers may be here.
    fs::remove_all(path_);
    fs::create_directories(path_);
}

TempFolder::~TempFolder() {
    if (::testing::Test::HasFailure()) return;
    // Taking the error code keeps remove_all from throwing out of the destructor.
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}
