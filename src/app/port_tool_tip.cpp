/*
 * Builds the texts that name a port in the port list: the tooltip of a local port, the longer
 * label of the open list, and the tooltip of a network port.
 */
#include "app/port_tool_tip.h"

#include "app/app_texts.h"
#include "core/text_convert.h"

std::wstring PortToolTip(const std::string& device, const PortDetails& details) {
  std::wstring tip = FromUtf8(device);
  if (!details.usb) return tip;
  const UsbDetails& usb = *details.usb;
  std::string adapter;
  // Manufacturer and product are joined by one space and empty ones are skipped, so a manufacturer
  // "FTDI" with an empty product gives "FTDI".
  for (const std::string* part : {&usb.manufacturer, &usb.product}) {
    if (part->empty()) continue;
    if (!adapter.empty()) adapter += ' ';
    adapter += *part;
  }
  // The USB IDs always follow, so an adapter that names neither itself nor its product still gets
  // a line such as "(0403:6001)".
  if (!adapter.empty()) adapter += ' ';
  adapter += "(" + usb.vendorId + ":" + usb.productId + ")";
  return tip + L"\n" + FromUtf8(adapter);
}

std::wstring PortListLabel(const std::wstring& name, const std::string& device, const PortDetails& details) {
  // The product comes before the device path, so a USB port shows its product even when it has a
  // device path.
  if (details.usb && !details.usb->product.empty())
    return name + app_texts::PORT_LABEL_SEPARATOR + FromUtf8(details.usb->product);
  if (device.empty()) return name;
  return name + app_texts::PORT_LABEL_SEPARATOR + FromUtf8(device);
}

std::wstring RemotePortToolTip(const RemotePortAddress& address) {
  return app_texts::REMOTE_TIP_SERVER + FromUtf8(RemoteEndpointText(address)) + L"\n" +
         (address.scheme == RemoteScheme::Rfc2217 ? app_texts::REMOTE_TIP_RFC2217 : app_texts::REMOTE_TIP_TCP);
}
