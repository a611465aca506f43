// The user's pictures folder, read as xdg-user-dirs writes user-dirs.dirs.
#include "pictures_folder.h"

#include <cstdlib>
#include <fstream>
#include <system_error>

namespace {
std::string variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// A value of user-dirs.dirs: "$HOME/Pictures" or an absolute "/path",
// within double quotes, as the file's own rules allow; anything else is none.
std::string pictures_dir_in(const std::filesystem::path& file, const std::string& home) {
    std::ifstream in(file);
    const std::string key = "XDG_PICTURES_DIR=\"";
    std::string found;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(key, 0) != 0 || line.size() < key.size() + 1 || line.back() != '"') continue;
        std::string value = line.substr(key.size(), line.size() - key.size() - 1);
        if (value.rfind("$HOME", 0) == 0 && (value.size() == 5 || value[5] == '/')) found = home + value.substr(5);
        else if (!value.empty() && value[0] == '/') found = value;
    }
    return found;  // the last line wins, as when the shell reads the file
}

bool is_folder(const std::filesystem::path& path) {
    std::error_code ec;
    return !path.empty() && std::filesystem::is_directory(path, ec);
}
}  // namespace

UserFolders UserFolders::from_environment() {
    return {variable("HOME"), variable("XDG_CONFIG_HOME"), variable("XDG_PICTURES_DIR")};
}

std::filesystem::path pictures_folder(const UserFolders& user) {
    if (user.home.empty()) return {};
    std::filesystem::path home = user.home;
    std::filesystem::path config = user.config_home.empty() ? home / ".config"
                                                            : std::filesystem::path(user.config_home);
    std::string named = user.pictures_dir.empty() ? pictures_dir_in(config / "user-dirs.dirs", user.home)
                                                  : user.pictures_dir;
    if (is_folder(named)) return named;
    if (is_folder(home / "Pictures")) return home / "Pictures";
    return home;
}
