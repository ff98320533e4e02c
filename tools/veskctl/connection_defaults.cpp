#include "connection_defaults.h"

#include "core/text_convert.h"
#include "settings/connection_settings.h"
#include "settings/registry.h"

ConnectionDefaults StoredConnectionDefaults() {
  ConnectionDefaults defaults;
  auto registry = MakeSystemRegistry();
  if (!registry) return defaults;
  // The choices the desktop tool's lists would show; without a store these are its own
  // defaults (COM1 when that port exists, 115200, none, 8, 1).
  const ConnectionChoice choice = LoadConnectionChoice(*registry);
  if (!choice.portName.empty()) defaults.port = ToUtf8(choice.portName);
  defaults.baud = std::to_string(choice.line.baudRate);
  defaults.parity = choice.line.parity == PARITY_EVEN ? "even" : choice.line.parity == PARITY_ODD ? "odd" : "none";
  defaults.dataBits = std::to_string(choice.line.byteSize);
  defaults.stopBits = choice.line.stopBits == STOPBITS_TWO ? "2" : "1";
  return defaults;
}
