// The user's pictures folder, as the XDG user folders name it.
#pragma once
#include <filesystem>
#include <string>

// What the lookup reads from the environment; empty where a variable is unset.
struct UserFolders {
    std::string home;          // HOME
    std::string config_home;   // XDG_CONFIG_HOME (default: HOME/.config)
    std::string pictures_dir;  // XDG_PICTURES_DIR, which overrides user-dirs.dirs

    static UserFolders from_environment();
};

// The pictures folder: XDG_PICTURES_DIR from the environment or from
// CONFIG_HOME/user-dirs.dirs (as xdg-user-dir PICTURES reads it), when it is
// a folder; else HOME/Pictures, when it is a folder; else the home folder.
// Empty without a home folder.
std::filesystem::path pictures_folder(const UserFolders& user);
