#include "serial/com_name_map.h"

int ComPortNumber(const std::string& name) {
  if (name.size() < 4 || name.size() > 9) return 0;
  for (size_t i = 0; i < 3; ++i) {
    const char c = static_cast<char>(name[i] & ~0x20);  // ASCII upper case
    if (c != "COM"[i]) return 0;
  }
  if (name[3] == '0') return 0;
  int number = 0;
  for (size_t i = 3; i < name.size(); ++i) {
    if (name[i] < '0' || name[i] > '9') return 0;
    number = number * 10 + (name[i] - '0');
  }
  return number;
}

std::optional<std::string> ResolvePortName(const std::wstring& name) {
  return ResolvePortName(name, DefaultComNameMapSources());
}

std::vector<ComPortEntry> ListComPorts() { return ListComPorts(DefaultComNameMapSources()); }
