#pragma once
#include <memory>

#include "modem/modem_client.h"
#include "modem/modem_info.h"
#include "recording_status_line.h"
#include "scripted_device.h"
#include "serial/serial_port.h"
#include "virtual_clock.h"

// One operation on a scripted modem: an open port, the record, a recording status line and
// a client, all on a virtual clock.
struct ClientFixture {
  VirtualClock clock;
  ScriptedDevice* device = nullptr;
  std::unique_ptr<SerialPort> port;
  ModemInfo info;
  RecordingStatusLine status{&clock};
  std::unique_ptr<ModemClient> client;
  int openResult = -1;  // of the port's Open: 0, the scripted port opens

  ClientFixture() {
    auto handle = MakeScriptedDevice(clock);
    device = handle.device;
    port = std::make_unique<SerialPort>(L"COM1", std::move(handle.owned), ScriptedPortPath);
    openResult = port->Open();
    client = std::make_unique<ModemClient>(*port, info, status, clock);
  }
};
