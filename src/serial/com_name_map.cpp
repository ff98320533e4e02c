/*
 * Parses COMn names into numbers and runs the platform's ListComPorts and ResolvePortName with the
 * default sources. AbsentPortTarget and the lookups rebuild the whole list on each call. They
 * match entries by the number parsed back from each name, not by the text itself, so "com7" and
 * "COM7" meet.
 */
#include "serial/com_name_map.h"

#include "core/text_convert.h"

int ComPortNumber(const std::string& name) {
  // Lengths 4 to 9 allow at most six digits, so the number fits in an int: "COM999999" gives
  // 999999.
  if (name.size() < 4 || name.size() > 9) return 0;
  for (size_t i = 0; i < 3; ++i) {
    const char c = static_cast<char>(name[i] & ~0x20);  // ASCII upper case
    if (c != "COM"[i]) return 0;
  }
  // Rejecting a leading '0' stops "COM07" from naming COM7 and rules out number 0, which callers
  // read as no COM name.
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

std::vector<ComPortEntry> PresentPorts(std::vector<ComPortEntry> ports) {
  std::erase_if(ports, [](const ComPortEntry& port) { return !port.present; });
  return ports;
}

std::optional<std::string> AbsentPortTarget(const std::wstring& name, const ComNameMapSources& sources) {
  const int number = ComPortNumber(ToUtf8(name));
  if (number == 0) return std::nullopt;
  for (const ComPortEntry& entry : ListComPorts(sources)) {
    if (!entry.present && ComPortNumber(ToUtf8(entry.name)) == number) return entry.device;
  }
  return std::nullopt;
}

std::optional<std::string> AbsentPortTarget(const std::wstring& name) {
  return AbsentPortTarget(name, DefaultComNameMapSources());
}
