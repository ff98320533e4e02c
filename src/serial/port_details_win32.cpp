// Port details on Windows: the COM name is all the port list knows of its device.
#include "serial/port_details.h"

PortDetails ReadPortDetails(const std::string&, const PortDetailsSources&) { return {}; }
