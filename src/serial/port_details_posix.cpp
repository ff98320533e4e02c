// Port details on Linux: the by-id links of udev and the USB device's attributes in sysfs.
#include <dirent.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <vector>

#include "serial/port_details.h"

namespace {

// How far up from the tty's device folder the USB device may be (interface, then device).
constexpr int MAX_PARENT_STEPS = 6;
// Attribute files are short; anything longer is cut.
constexpr size_t MAX_ATTRIBUTE_BYTES = 256;

std::optional<std::string> RealPath(const std::string& path) {
  char* resolved = ::realpath(path.c_str(), nullptr);
  if (!resolved) return std::nullopt;
  std::string result(resolved);
  std::free(resolved);
  return result;
}

std::string BaseName(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string ParentOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos || slash == 0 ? std::string("/") : path.substr(0, slash);
}

// The first line of a sysfs attribute, without its line end; nothing when it cannot be read.
std::optional<std::string> Attribute(const std::string& folder, const char* name) {
  std::ifstream in(folder + "/" + name, std::ios::binary);
  if (!in) return std::nullopt;
  std::string text(MAX_ATTRIBUTE_BYTES, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<size_t>(in.gcount()));
  const size_t end = text.find_first_of("\r\n");
  if (end != std::string::npos) text.resize(end);
  return text;
}

std::optional<UsbDetails> UsbOf(const std::string& sysRoot, const std::string& ttyName) {
  std::optional<std::string> folder = RealPath(sysRoot + "/class/tty/" + ttyName + "/device");
  for (int step = 0; folder && step < MAX_PARENT_STEPS && *folder != "/"; ++step, folder = ParentOf(*folder)) {
    const auto vendor = Attribute(*folder, "idVendor");
    const auto product = Attribute(*folder, "idProduct");
    if (!vendor || !product) continue;
    UsbDetails usb;
    usb.vendorId = *vendor;
    usb.productId = *product;
    usb.manufacturer = Attribute(*folder, "manufacturer").value_or("");
    usb.product = Attribute(*folder, "product").value_or("");
    usb.serialNumber = Attribute(*folder, "serial").value_or("");
    return usb;
  }
  return std::nullopt;
}

std::string ByIdOf(const std::string& byIdDir, const std::string& realDevice) {
  std::vector<std::string> names;
  if (DIR* dir = ::opendir(byIdDir.c_str())) {
    while (const dirent* entry = ::readdir(dir)) names.emplace_back(entry->d_name);
    ::closedir(dir);
  }
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    if (name == "." || name == "..") continue;
    const std::string link = byIdDir + "/" + name;
    if (RealPath(link) == realDevice) return link;
  }
  return {};
}

}  // namespace

PortDetails ReadPortDetails(const std::string& device, const PortDetailsSources& sources) {
  PortDetails details;
  const std::optional<std::string> real = RealPath(device);
  if (!real) return details;
  details.byId = ByIdOf(sources.byIdDir, *real);
  details.usb = UsbOf(sources.sysRoot, BaseName(*real));
  return details;
}
