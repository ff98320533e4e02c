#pragma once
#include <string>

// The program's folder of settings: $XDG_CONFIG_HOME/veskConfig, where $XDG_CONFIG_HOME
// defaults to ~/.config (an unset, empty or relative value counts as unset). Read from the
// environment at each call.
std::string ConfigDir();

inline constexpr char CONFIG_FOLDER_NAME[] = "veskConfig";
