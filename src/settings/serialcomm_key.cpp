#include "settings/serialcomm_key.h"

#include "core/text_convert.h"
#include "settings/memory_registry_key.h"

std::vector<RegValue> SerialCommValues(const std::vector<ComPortEntry>& ports) {
  std::vector<RegValue> values;
  for (const ComPortEntry& port : ports) values.push_back({FromUtf8(port.device), REGTYPE_SZ, SzData(port.name)});
  return values;
}

std::unique_ptr<RegistryKey> MakeSerialCommKey(const std::vector<ComPortEntry>& ports) {
  return std::make_unique<MemoryRegistryKey>(SerialCommValues(ports));
}
