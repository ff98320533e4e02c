/*
 * Splits the present ports into a wave of USB serial adapters and a wave of the rest. It then
 * probes each wave's ports in parallel threads, and skips the second wave once a modem has
 * answered in the first.
 */
#include "port_search.h"

#include <algorithm>
#include <thread>

namespace {

// rfind starting at position 0 can only match at the start, so this is a prefix test.
bool StartsWith(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

// The device names USB serial drivers give: Linux's ttyUSB (FTDI, CP210x, PL2303, CH34x ...)
// and ttyACM (CDC ACM), and on Windows the kernel devices of the SERIALCOMM list.
constexpr const char* USB_DEVICE_PREFIXES[] = {
    "/dev/ttyUSB",        "/dev/ttyACM",
    "\\Device\\VCP",      "\\Device\\USBSER",
    "\\Device\\Silabser", "\\Device\\ProlificSerial",
    "\\Device\\CH34",     "\\Device\\wchusbserial",
};

}  // namespace

bool IsUsbSerialAdapter(const ComPortEntry& port, const PortDetails& details) {
  // USB details from the system decide first; failing those, the device path's prefix decides.
  if (details.usb) return true;
  return std::any_of(std::begin(USB_DEVICE_PREFIXES), std::end(USB_DEVICE_PREFIXES),
                     [&](const char* prefix) { return StartsWith(port.device, prefix); });
}

SearchWaves SearchOrder(const std::vector<ComPortEntry>& ports,
                        const std::function<PortDetails(const std::string&)>& detailsOf) {
  SearchWaves waves;
  for (const ComPortEntry& port : ports) {
    // Absent ports are never probed, and detailsOf is called once for each present port.
    if (!port.present) continue;
    (IsUsbSerialAdapter(port, detailsOf(port.device)) ? waves.usb : waves.rest).push_back(port.name);
  }
  return waves;
}

SearchResult SearchModem(const SearchWaves& waves, const std::function<ProbeResult(const std::wstring&)>& probe,
                         const StopRequest* stop) {
  SearchResult result;
  for (const std::vector<std::wstring>* wave : {&waves.usb, &waves.rest}) {
    // Checked only between waves: a stop during a wave does not cut it short, since its threads
    // are all joined first.
    if (!result.answered.empty() || (stop && stop->Requested())) break;
    std::vector<ProbeResult> results(wave->size());
    std::vector<std::thread> threads;
    // Each thread writes only its own slot of results, so no lock is needed. The references
    // captured by the lambda stay valid because every thread is joined before they go out of
    // scope.
    for (size_t i = 0; i < wave->size(); ++i) threads.emplace_back([&, i] { results[i] = probe((*wave)[i]); });
    for (std::thread& thread : threads) thread.join();
    for (size_t i = 0; i < wave->size(); ++i) {
      if (results[i].answeredAt) result.answered.push_back((*wave)[i]);
      // Every probed port is recorded, answered or not; the result is moved only after answeredAt
      // has been read.
      result.probed.push_back({(*wave)[i], std::move(results[i])});
    }
  }
  return result;
}
