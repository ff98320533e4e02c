// Every ModemClient command against a modem whose line carries the input, on the virtual
// clock: the first byte picks the command, the rest is what the modem sends, all of it
// readable at once. The response waits must end, and nothing may read or write out of bounds.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "client_fixture.h"
#include "modem/modem_info.h"

namespace {

// Changed values for the writes, taken from the input so that validation passes or refuses.
void MarkChanges(ModemInfo& info, const uint8_t* data, size_t size) {
  auto byte = [&](size_t i) -> int32_t { return i < size ? data[i] : 0; };
  info.m_channelList = byte(0) << 10 | byte(1) << 18;
  info.m_panId = byte(2) << 8 | byte(3);
  info.m_portBaud = byte(4);
  info.m_portParity = byte(5);
  info.m_portStopBits = byte(6);
  info.m_portDataBits = byte(7);
  info.m_portTimeout = byte(8);
  info.m_channelListState |= STATE_CHANGED;
  info.m_panIdState |= STATE_CHANGED;
  info.m_portSettingsState |= STATE_CHANGED;
}

void Run(ClientFixture& f, uint8_t command, const uint8_t* line, size_t size) {
  ModemClient& c = *f.client;
  int bridgeResult = 0;
  switch (command % 27) {
    case 0: (void)c.KeepAlive(); break;
    case 1: (void)c.ReadDeviceInfo(); break;
    case 2: (void)c.ReadSerialNumber(); break;
    case 3: (void)c.ReadMacAddress(); break;
    case 4: (void)c.ReadSoftwareVersion(); break;
    case 5: (void)c.ReadHardwareVersion(); break;
    case 6: (void)c.ReadPanId(); break;
    case 7: (void)c.ReadChannelList(); break;
    case 8: (void)c.ReadDeviceType(); break;
    case 9: (void)c.ReadPortSettings(); break;
    case 10:
      MarkChanges(c.Info(), line, size);
      if (c.ValidateChanges() == 0) (void)c.WriteChanges();
      break;
    case 11: (void)c.SaveSettings(); break;
    case 12: (void)c.ReadNetworkState(); break;
    case 13: (void)c.ReadCurrentChannel(); break;
    case 14: (void)c.ReadNetworkStatus(); break;
    case 15: (void)c.ReadNetworkAddress(); break;
    case 16: (void)c.ReadParentAddress(); break;
    case 17: (void)c.ReadParentMac(); break;
    case 18: (void)c.ReadCoordinatorMac(); break;
    case 19: (void)c.ReadNeighbourCount(); break;
    case 20: (void)c.ReadBlackList(); break;
    case 21: (void)c.ReadInfoTable(); break;
    case 22: (void)c.ClearInfoTable(); break;
    case 23: (void)c.LeaveNet(L"100000001"); break;
    case 24: (void)c.Bridge(L"100000001", L"200000002", bridgeResult); break;
    case 25: (void)c.Bridge(L"100000001", L"", bridgeResult); break;
    case 26: (void)c.NetStart(); break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  ClientFixture f;
  f.device->Feed(std::vector<uint8_t>(data + 1, data + size));
  Run(f, data[0], data + 1, size - 1);
  return 0;
}
