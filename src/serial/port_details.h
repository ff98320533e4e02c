#pragma once
#include <optional>
#include <string>

// What the system tells about the device behind a serial port, so that a user can tell one
// USB adapter from another: its persistent name under /dev/serial/by-id and, for a USB
// adapter, the IDs and texts of the USB device it belongs to. Every part is empty / absent
// when the system has nothing to say (a pseudo-terminal, a built-in UART, Windows).
struct UsbDetails {
  std::string vendorId;      // "0403", four lower-case hex digits as the device reports them
  std::string productId;     // "6001"
  std::string manufacturer;  // "FTDI"; empty when the device has none
  std::string product;       // "FT232R USB UART"
  std::string serialNumber;  // "A10K3JQ5"

  bool operator==(const UsbDetails&) const = default;
};

struct PortDetails {
  std::string byId;  // "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A10K3JQ5-if00-port0"
  std::optional<UsbDetails> usb;

  bool operator==(const PortDetails&) const = default;
};

// Where the details are looked up; tests point them at a fake tree.
struct PortDetailsSources {
  std::string sysRoot = "/sys";               // <sysRoot>/class/tty/<name>/device
  std::string byIdDir = "/dev/serial/by-id";  // links to the devices
};

// The details of `device` (a device path such as /dev/ttyUSB0, links followed).
PortDetails ReadPortDetails(const std::string& device, const PortDetailsSources& sources = {});
