// A line of a song source as tokens, and a statement's numeric arguments
// read from them, with the error a missing or bad one gives.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "diagnostics.h"

namespace modc {

struct Token {
    std::string text;
    bool quoted = false;
};

using Tokens = std::vector<Token>;

// Splits a line into tokens. A '#' that begins a token starts a comment;
// "C#2" is a note, not a comment. Double quotes group a string. False, with
// `error` set, when a string has no closing quote.
bool tokenize(std::string_view line, Tokens& out, std::string& error);

// Argument i of the statement in t, a whole number lo..hi or a decimal
// fraction; `what` names it in the error on the line being read.
std::optional<int> int_arg(const Tokens& t, size_t i, long lo, long hi, const char* what, ErrorLog& log);
std::optional<double> double_arg(const Tokens& t, size_t i, const char* what, ErrorLog& log);

}  // namespace modc
