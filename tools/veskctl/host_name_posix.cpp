/*
 * Reads gethostname into a zeroed buffer, keeping the last byte as terminator.
 */
#include <unistd.h>

#include <climits>

#include "host_name.h"

std::string HostName() {
  char name[HOST_NAME_MAX + 1] = {};
  if (::gethostname(name, sizeof name - 1) != 0) return {};
  return name;
}
