/*
 * Names the group that owns a device file, through stat and getgrgid_r; empty when either call
 * fails or finds none.
 */
#include <grp.h>
#include <sys/stat.h>

#include <vector>

#include "port_failure_reason.h"

std::string DeviceGroupName(const std::string& device) {
  struct stat info {};
  if (::stat(device.c_str(), &info) != 0) return {};
  group entry{};
  group* found = nullptr;
  std::vector<char> buffer(4096);
  if (getgrgid_r(info.st_gid, &entry, buffer.data(), buffer.size(), &found) != 0 || !found) return {};
  return found->gr_name;
}
