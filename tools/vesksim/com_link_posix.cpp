#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "com_link.h"

namespace fs = std::filesystem;

std::string VeskConfigFolder() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  std::string base;
  if (xdg && *xdg) {
    base = xdg;
  } else {
    const char* home = std::getenv("HOME");
    base = std::string(home ? home : ".") + "/.config";
  }
  return base + "/veskConfig";
}

bool ComLink::Create(int comNumber, const std::string& device, std::string* error) {
  const fs::path folder = fs::path(VeskConfigFolder()) / "dosdevices";
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) {
    if (error) *error = folder.string() + ": " + ec.message();
    return false;
  }
  const fs::path link = folder / ("com" + std::to_string(comNumber));
  struct stat linkStat {};
  if (::lstat(link.c_str(), &linkStat) == 0) {
    struct stat targetStat {};
    const bool dangling = S_ISLNK(linkStat.st_mode) && ::stat(link.c_str(), &targetStat) != 0;
    if (!dangling) {
      if (error) *error = link.string() + " already exists and names a device in use; choose another --com";
      return false;
    }
    ::unlink(link.c_str());
  }
  if (::symlink(device.c_str(), link.c_str()) != 0) {
    if (error) *error = link.string() + ": " + std::strerror(errno);
    return false;
  }
  m_path = link.string();
  m_target = device;
  return true;
}

void ComLink::Remove() {
  if (m_path.empty()) return;
  char target[4096];
  const ssize_t n = ::readlink(m_path.c_str(), target, sizeof target - 1);
  if (n >= 0 && std::string(target, static_cast<size_t>(n)) == m_target) ::unlink(m_path.c_str());
  m_path.clear();
}
