/*
 * Builds the settings folder path and ignores any XDG_CONFIG_HOME or HOME value that is not
 * absolute.
 */
#include "core/config_dir.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace {

std::string HomeDir() {
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') return home;
  const passwd* entry = ::getpwuid(::getuid());
  // If neither source works, the base becomes the root, which gives /.config/veskConfig.
  return (entry && entry->pw_dir) ? entry->pw_dir : "/";
}

}  // namespace

std::string ConfigDir() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  const std::string base = (xdg && xdg[0] == '/') ? std::string(xdg) : HomeDir() + "/.config";
  return base + "/" + CONFIG_FOLDER_NAME;
}
