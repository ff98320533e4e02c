#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

#include "core/config_dir.h"
#include "core/text_convert.h"
#include "serial/com_name_map.h"
#include "serial/serial_texts.h"

namespace {

constexpr const char* DEVICE_FAMILIES[] = {"ttyS", "ttyUSB", "ttyACM"};

std::vector<std::string> FolderNames(const std::string& folder) {
  std::vector<std::string> names;
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return names;
  while (const dirent* entry = ::readdir(dir)) names.emplace_back(entry->d_name);
  ::closedir(dir);
  std::sort(names.begin(), names.end());
  return names;
}

std::optional<std::string> RealPath(const std::string& path) {
  char* resolved = ::realpath(path.c_str(), nullptr);
  if (!resolved) return std::nullopt;
  std::string result(resolved);
  std::free(resolved);
  return result;
}

// What a link says it points at (one step, as written); the path itself for what is no link.
std::string LinkTarget(const std::string& path) {
  std::string target(PATH_MAX, '\0');
  const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
  if (n <= 0 || static_cast<size_t>(n) >= target.size()) return path;
  target.resize(static_cast<size_t>(n));
  return target;
}

// The number after `family` in a device name (ttyUSB12 -> 12); -1 when the name is not one.
long DeviceNumber(const std::string& name, const std::string& family) {
  if (name.size() <= family.size() || name.size() > family.size() + 6 || name.compare(0, family.size(), family) != 0) {
    return -1;
  }
  long number = 0;
  for (size_t i = family.size(); i < name.size(); ++i) {
    if (name[i] < '0' || name[i] > '9') return -1;
    number = number * 10 + (name[i] - '0');
  }
  return number;
}

// A 8250-type port without a UART reports type 0.
bool IsPhantomUart(const std::string& sysTtyDir, const std::string& name) {
  std::ifstream typeFile(sysTtyDir + "/" + name + "/type");
  int type = -1;
  return typeFile >> type && type == 0;
}

// A terminal's character device, told by its numbers from the kernel's list of tty drivers
// without opening it (opening a serial port raises its modem lines). The tty layer's own
// nodes (/dev/tty, /dev/console, /dev/ptmx) and pseudo-terminal masters are no ports. Where
// the list cannot be read, every character device counts.
bool IsTerminalDevice(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0 || !S_ISCHR(info.st_mode)) return false;
  std::ifstream drivers("/proc/tty/drivers");
  if (!drivers) return true;
  const unsigned deviceMajor = major(info.st_rdev);
  const unsigned deviceMinor = minor(info.st_rdev);
  for (std::string line; std::getline(drivers, line);) {
    std::istringstream fields(line);
    std::string name, node, minors, type;
    unsigned driverMajor = 0;
    if (!(fields >> name >> node >> driverMajor >> minors >> type)) continue;
    if (driverMajor != deviceMajor || type.starts_with("system") || type == "pty:master") continue;
    unsigned first = 0, last = 0;
    char dash = 0;
    std::istringstream range(minors);
    if (!(range >> first)) continue;
    last = (range >> dash >> last && dash == '-') ? last : first;
    if (deviceMinor >= first && deviceMinor <= last) return true;
  }
  return false;
}

// A link whose program has gone: a program that serves a link (vesksim) holds a lock on
// "<link>.lock" beside it while it runs. Nobody holding it means the link is left over, and
// its device's number may already belong to another program.
bool IsLinkOfAGoneProgram(const std::string& link) {
  const int fd = ::open((link + ".lock").c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return false;
  struct flock query {};
  query.l_type = F_WRLCK;
  query.l_whence = SEEK_SET;
  const bool gone = ::fcntl(fd, F_OFD_GETLK, &query) == 0 && query.l_type == F_UNLCK;
  ::close(fd);
  return gone;
}

std::wstring ComName(int number) { return PORT_NAME_PREFIX + std::to_wstring(number); }

}  // namespace

ComNameMapSources DefaultComNameMapSources() {
  ComNameMapSources sources;
  sources.dosDevicesDir = ConfigDir() + "/" + DOSDEVICES_FOLDER_NAME;
  return sources;
}

std::vector<ComPortEntry> ListComPorts(const ComNameMapSources& sources) {
  std::vector<std::pair<int, ComPortEntry>> found;
  std::set<int> taken;
  std::set<std::string> named;

  for (const std::string& link : FolderNames(sources.dosDevicesDir)) {
    const int number = ComPortNumber(link);
    if (number == 0 || taken.count(number)) continue;
    const std::string path = sources.dosDevicesDir + "/" + link;
    if (IsLinkOfAGoneProgram(path)) continue;
    taken.insert(number);
    const std::optional<std::string> device = RealPath(path);
    if (device && IsTerminalDevice(*device)) {
      named.insert(*device);
      found.push_back({number, {*device, ComName(number)}});
    } else {
      found.push_back({number, {LinkTarget(path), ComName(number), false}});  // dangling, or no terminal
    }
  }

  int next = 1;
  const std::vector<std::string> devNames = FolderNames(sources.devDir);
  for (const std::string family : DEVICE_FAMILIES) {
    std::vector<std::pair<long, std::string>> devices;
    for (const std::string& name : devNames) {
      const long number = DeviceNumber(name, family);
      if (number >= 0) devices.push_back({number, name});
    }
    std::sort(devices.begin(), devices.end());
    for (const auto& [unused, name] : devices) {
      if (family == "ttyS" && IsPhantomUart(sources.sysTtyDir, name)) continue;
      const std::string path = sources.devDir + "/" + name;
      const std::optional<std::string> real = RealPath(path);
      if (!real || !IsTerminalDevice(*real) || named.count(*real)) continue;
      while (taken.count(next)) ++next;
      taken.insert(next);
      named.insert(*real);
      found.push_back({next, {path, ComName(next)}});
    }
  }

  std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<ComPortEntry> entries;
  entries.reserve(found.size());
  for (auto& [unused, entry] : found) entries.push_back(std::move(entry));
  return entries;
}

std::optional<std::string> ResolvePortName(const std::wstring& name, const ComNameMapSources& sources) {
  if (name.empty()) return std::nullopt;
  const std::string utf8 = ToUtf8(name);
  if (utf8[0] == '/') return utf8;
  const int number = ComPortNumber(utf8);
  if (number == 0) return std::nullopt;
  for (const ComPortEntry& entry : ListComPorts(sources)) {
    if (entry.present && ComPortNumber(ToUtf8(entry.name)) == number) return entry.device;
  }
  return std::nullopt;
}
