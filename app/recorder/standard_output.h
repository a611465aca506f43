// Standard output and standard error, checked as the recorder's files are:
// a result that does not get there is said in one line on the other stream,
// and the program ends with status 2.
#pragma once
#include <cstdio>
#include <string>

// Writes `text` to `stream` (standard output or error) and flushes it; if
// it did not all get there, says so on the other stream, as `program`, and
// returns false.
bool say(std::FILE* stream, const std::string& text, const char* program);

// Whether everything written to standard output so far got there; if not,
// says so on standard error.
bool standard_output_ok(const char* program);
