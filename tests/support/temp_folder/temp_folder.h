// A test's own folder under the system's temporary folder: named after the
// process and the running test, with six characters of its own that keep any
// two apart; empty at the start, and removed at the end unless the test
// failed, when it is left for a look.
#pragma once

#include <string>

#include "tools/support/temporary_folder.h"

class TempFolder : public TemporaryFolder {
public:
    // kind-<process id>-<suite>.<test>-XXXXXX, or kind-<process id>-XXXXXX
    // outside a test.
    explicit TempFolder(const std::string& kind = "test");
    ~TempFolder();
};
