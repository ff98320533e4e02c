#pragma once
#include <memory>
#include <string>

#include "scripted_device.h"
#include "serial/serial_port.h"

// A port on a scripted device that the test keeps: every port the session makes goes to the
// same device, which outlives them, so the test sees every open, write and close of a run of
// operations and can change the script between them (the device going and coming back).
class KeptScriptedDevice : public SerialDevice {
 public:
  explicit KeptScriptedDevice(ScriptedDevice& device) : m_device(device) {}

  bool Open(const std::string& path, const LineSettings& settings) override { return m_device.Open(path, settings); }
  void Close() override { m_device.Close(); }
  bool IsOpen() const override { return m_device.IsOpen(); }
  uint32_t ClearErrors() override { return m_device.ClearErrors(); }
  int ReadByte(uint8_t* byte) override { return m_device.ReadByte(byte); }
  size_t Write(const uint8_t* data, size_t length) override { return m_device.Write(data, length); }
  bool Gone() override { return m_device.Gone(); }

  // A port named `name` on `device`.
  static std::unique_ptr<SerialPort> MakePort(const std::wstring& name, ScriptedDevice& device) {
    return std::make_unique<SerialPort>(name, std::make_unique<KeptScriptedDevice>(device), ScriptedPortPath);
  }

 private:
  ScriptedDevice& m_device;
};
