/*
 * Turns COM-name map entries into SERIALCOMM values, in map order, and wraps them in a memory key
 * built without a writer.
 */
#include "settings/serialcomm_key.h"

#include "core/text_convert.h"
#include "settings/memory_registry_key.h"

std::vector<RegValue> SerialCommValues(const std::vector<ComPortEntry>& ports) {
  std::vector<RegValue> values;
  for (const ComPortEntry& port : ports) {
    std::wstring name = FromUtf8(port.device);
    // A 45-character path loses its first 6 characters.
    if (name.size() > SERIALCOMM_NAME_MAX_CHARS) name.erase(0, name.size() - SERIALCOMM_NAME_MAX_CHARS);
    values.push_back({name, REGTYPE_SZ, SzData(port.name)});
  }
  return values;
}

std::unique_ptr<RegistryKey> MakeSerialCommKey(const std::vector<ComPortEntry>& ports) {
  return std::make_unique<MemoryRegistryKey>(SerialCommValues(ports));
}
