// ports: the serial ports of the COM-name map with what the system tells of their devices.
#include "command_table.h"

using nlohmann::json;

int RunPorts(const CtlRequest& request, CtlEnvironment& env, CtlOutput& output) {
  std::vector<PortListing> listing;
  for (const ComPortEntry& port : env.listPorts())
    listing.push_back({port, port.present ? ReadPortDetails(port.device, env.detailsSources) : PortDetails{}});
  if (request.json) {
    json j = JsonHead("ports", true);
    j.update(PortsJson(listing));
    output.Write(j.dump() + "\n");
  } else {
    output.Write(PortsText(listing));
  }
  return EXIT_OK;
}
