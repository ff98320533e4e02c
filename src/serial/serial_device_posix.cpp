#include "serial/serial_device.h"

// Placeholder until the termios backend lands.
std::unique_ptr<SerialDevice> MakeSystemSerialDevice() { return nullptr; }
