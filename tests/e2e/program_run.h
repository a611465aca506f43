// Runs one of the tools as the scripts do and keeps its status and output.
#pragma once
#include <string>
#include <vector>

struct ProgramRun {
    int status = -1;     // the exit status, -1 when it did not exit normally
    std::string output;  // standard output
};

// Standard error goes to the test's own.
ProgramRun run_program(const std::string& program, const std::vector<std::string>& arguments);
