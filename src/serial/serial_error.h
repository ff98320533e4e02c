#pragma once
#include <string>

// Why a port could not be opened, in kinds the front ends can act on (a hint about the
// "dialout" group for AccessDenied, about the other program for Busy). Each backend maps
// its own system error codes to these kinds.
enum class SerialErrorKind {
  None,           // no failure
  BadName,        // empty or unusable port name
  NotFound,       // no such port or device
  Absent,         // a COM name whose device is not there (its adapter is pulled)
  AccessDenied,   // no permission to open the device
  Busy,           // held by another program (or by this port already)
  NotSerial,      // opened, but the device has no serial line settings (GetCommState fails)
  NotSupported,   // not a serial device, or line settings it cannot take
  HostUnknown,    // the name of a serial device server does not resolve
  Unreachable,    // the server refuses the connection, or does not answer it in time
  NoLineControl,  // the server does not let this PC set the line settings (no RFC 2217)
  System,         // any other failure of the system
};

// The kind and the system's own words (UTF-8) of the last failed open.
struct SerialOpenFailure {
  SerialErrorKind kind = SerialErrorKind::None;
  std::string reason;
};
