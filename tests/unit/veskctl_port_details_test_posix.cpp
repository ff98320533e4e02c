// The details of a serial port's device, read from a fake sysfs tree and by-id folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "serial/port_details.h"
#include "temp_folder.h"

namespace {

// Creates or overwrites the file; a missing folder makes the write fail without a sound.
void WriteText(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

// A temporary tree in which ReadPortDetails is pointed at a fake sysfs and by-id folder instead of
// the system's own.
struct FakeTree {
  TempFolder folder;
  PortDetailsSources sources{folder / "sys", folder / "by-id"};
  // An empty regular file stands in for the device node, so only its path matters.
  std::string Device(const std::string& name) {
    std::filesystem::create_directories(folder / "dev");
    const std::string path = folder / ("dev/" + name);
    WriteText(path, "");
    return path;
  }
  // The tty's device folder inside `parent` and its class link.
  void Tty(const std::string& name, const std::string& parent) {
    const std::string device = folder / ("sys/devices/" + parent + "/" + name);
    std::filesystem::create_directories(device);
    std::filesystem::create_directories(folder / ("sys/class/tty/" + name));
    // Mirrors sysfs: class/tty/NAME/device is a symlink to the tty's folder under devices.
    std::filesystem::create_directory_symlink(device, folder / ("sys/class/tty/" + name + "/device"));
  }
  void ById(const std::string& name, const std::string& target) {
    std::filesystem::create_directories(folder / "by-id");
    std::filesystem::create_symlink(target, folder / ("by-id/" + name));
  }
};

// The tty sits in interface folder 1-2:1.0 and the id and name files lie one level up in 1-2, so
// the details come from a USB device above the tty. The trailing newlines must be removed, and
// only the by-id link that points at this device is picked, not usb-other.
TEST(PortDetailsTest, UsbAdapterWithItsIdsNamesAndByIdLink) {
  FakeTree t;
  const std::string device = t.Device("ttyUSB0");
  const std::string usb = t.folder / "sys/devices/pci0000:00/usb1/1-2";
  t.Tty("ttyUSB0", "pci0000:00/usb1/1-2/1-2:1.0");
  WriteText(usb + "/idVendor", "0403\n");
  WriteText(usb + "/idProduct", "6001\n");
  WriteText(usb + "/manufacturer", "FTDI\n");
  WriteText(usb + "/product", "FT232R USB UART\n");
  WriteText(usb + "/serial", "A10K3JQ5\n");
  t.ById("usb-FTDI_FT232R_USB_UART_A10K3JQ5-if00-port0", device);
  t.ById("usb-other", t.Device("ttyUSB1"));
  const PortDetails d = ReadPortDetails(device, t.sources);
  EXPECT_EQ(d.byId, t.folder / "by-id/usb-FTDI_FT232R_USB_UART_A10K3JQ5-if00-port0");
  ASSERT_TRUE(d.usb);
  EXPECT_EQ(*d.usb, (UsbDetails{"0403", "6001", "FTDI", "FT232R USB UART", "A10K3JQ5"}));
  // Through a link to the device, the same details.
  const std::string link = t.folder / "modem";
  // A symlink to the device is resolved first, so it gives the same details.
  std::filesystem::create_symlink(device, link);
  EXPECT_EQ(ReadPortDetails(link, t.sources), d);
}

TEST(PortDetailsTest, AdapterWithoutNamesAndPortsWithoutUsb) {
  FakeTree t;
  const std::string acm = t.Device("ttyACM0");
  t.Tty("ttyACM0", "usb2/2-1/2-1:1.0");
  // Ids without a trailing newline and no name files: the names are empty strings, not an error.
  WriteText(t.folder / "sys/devices/usb2/2-1/idVendor", "2341");
  WriteText(t.folder / "sys/devices/usb2/2-1/idProduct", "0043");
  const PortDetails a = ReadPortDetails(acm, t.sources);
  EXPECT_EQ(a.byId, "");
  ASSERT_TRUE(a.usb);
  EXPECT_EQ(*a.usb, (UsbDetails{"2341", "0043", "", "", ""}));

  const std::string uart = t.Device("ttyS0");
  // No USB device above the tty, so there are no USB details.
  t.Tty("ttyS0", "platform/serial8250/tty");  // a built-in UART: no USB device above it
  EXPECT_EQ(ReadPortDetails(uart, t.sources), PortDetails{});
  // A device with no tty entry, and a path that does not exist, both give empty details rather
  // than a failure.
  EXPECT_EQ(ReadPortDetails(t.Device("3"), t.sources), PortDetails{});          // a pseudo-terminal
  EXPECT_EQ(ReadPortDetails(t.folder / "dev/none", t.sources), PortDetails{});  // gone
}

}  // namespace
