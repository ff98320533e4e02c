#include "settings/com_name_map.h"

// Placeholder until the map lands.
std::vector<ComPortEntry> ListComPorts() { return {}; }
std::optional<std::string> ResolvePortName(const std::wstring&) { return std::nullopt; }
