// How the faces that run the launcher word a mistake on their command line:
// each line names the option, the value and what the option takes, and an
// argument that is no option is called what it is.
#pragma once
#include <initializer_list>
#include <string>

// "--volume: 150 is not in 0..100": `allowed` reads after "is not".
std::string refused_value(const std::string& option, const std::string& value, const std::string& allowed);

// "--volume needs a value: a whole number in 0..100".
std::string missing_value(const std::string& option, const std::string& takes);

// For an argument that is none of the options: an unknown option (with the
// form --name=value of an option in `takes_values`, where its value goes),
// or a stray argument, which `program` ("the launcher") takes none of.
std::string not_an_option(const std::string& arg, const std::string& program,
                          std::initializer_list<const char*> takes_values);

// A value as a line shows it: as it is, or in quotes when it is empty or
// holds blanks, which would not show otherwise.
std::string shown_value(const std::string& value);
