#include "port_failure_reason.h"

// A Windows comm port has no owning group: access is the port's own matter ("access denied"
// while another program holds it), so there is no group to name.
std::string DeviceGroupName(const std::string&) { return {}; }
