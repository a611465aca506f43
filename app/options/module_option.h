// The --module option of the faces that play a module of one's own in
// place of NOT_A_.MOD (the window, the recorder): the file must be one to
// read, and the launcher's own loader judges the rest.
#pragma once
#include <string>

// Why `path` is no file to read from ("no such file", "not a regular
// file", ...), or nothing when it is one.
std::string unreadable_file(const std::string& path);

// The option's line in a mistake: "--module: cannot read PATH: WHY".
std::string unreadable_module(const std::string& path, const std::string& why);
