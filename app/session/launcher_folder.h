// Where the window's launcher runs when no folder is named.
#pragma once
// The folder a host program runs the launcher in, and what it lacks.
#include <filesystem>
#include <string>

// The folder this program lies in, which the build fills with the
// launcher's files (the current folder if the system does not say).
std::filesystem::path program_folder();

// Where the launcher runs when no folder is named: the current folder when
// it holds the module or the intro, as DOS would run it there; otherwise the
// folder the launcher program lies in, which the build fills with both.
std::filesystem::path launcher_folder(const std::filesystem::path& current,
                                      const std::filesystem::path& program_folder);

// The files of the two fixed names that DOS would not find in `folder`, as
// one line that names them and the folder; empty when both are there. With
// `module_given`, a module of one's own stands in for NOT_A_.MOD.
std::string missing_files_line(const std::filesystem::path& folder, bool module_given = false);
