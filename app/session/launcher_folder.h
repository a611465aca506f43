#pragma once
// The folder a host program runs the launcher in, and what it lacks.
#include <filesystem>
#include <string>

// The folder this program lies in (the current folder if the system does not say).
std::filesystem::path program_folder();

// The folder that holds the launcher's files for a program in
// `program_folder`: share/pilmo-drask beside its bin/ where it is installed
// (any prefix, so an unpacked tree works wherever it lies), otherwise the
// program's own folder, which the build fills (build/out).
std::filesystem::path own_files_folder(const std::filesystem::path& program_folder);

// Where the launcher runs when no folder is named: the current folder when
// it holds the module or the intro, as DOS would run it there; otherwise the
// program's own files' folder (own_files_folder).
std::filesystem::path launcher_folder(const std::filesystem::path& current,
                                      const std::filesystem::path& program_folder);

// The files of the two fixed names that DOS would not find in `folder`, as
// one line that names them and the folder; empty when both are there. With
// `module_given`, a module of one's own stands in for NOT_A_.MOD.
std::string missing_files_line(const std::filesystem::path& folder, bool module_given = false);
