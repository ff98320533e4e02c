#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "serial/serial_device.h"
#include "virtual_clock.h"

// A serial device driven by a script on the virtual clock. Bytes are fed with the virtual
// time from which they can be read; an idle read costs 300 virtual ms, like the real bound.
// Requests written to it are recorded and can trigger scripted answers.
class ScriptedDevice : public SerialDevice {
 public:
  explicit ScriptedDevice(VirtualClock& clock) : m_clock(clock) {}

  // --- script ---
  // Bytes readable from `atMs` on (default: now).
  void Feed(const std::vector<uint8_t>& bytes, int64_t atMs = -1);
  // Bytes readable `delayMs` after now.
  void FeedAfter(const std::vector<uint8_t>& bytes, int64_t delayMs) { Feed(bytes, m_clock.NowMs() + delayMs); }
  // When a frame with this request code is written, feed these bytes (once per write, in order
  // of the queued answers; the last one is repeated). An empty answer means "no answer".
  void Answer(uint8_t requestCode, const std::vector<uint8_t>& bytes, int64_t delayMs = 0);
  void AnswerOnce(uint8_t requestCode, const std::vector<uint8_t>& bytes, int64_t delayMs = 0);

  bool m_failOpen = false;
  std::deque<uint32_t> m_errorMasks;   // masks returned by the next ClearErrors calls, then 0
  size_t m_shortWriteBy = 0;           // writes report this many bytes fewer than asked
  int64_t m_byteCostMs = 0;            // virtual time one delivered byte takes
  std::function<void()> m_beforeRead;  // called as every read begins (after m_readCount counts it)
  // The device goes (is unplugged) at this virtual time: the read under way ends then, later
  // reads find nothing after the read bound, writes take nothing and Gone() is true while it
  // is open.
  std::optional<int64_t> m_goneAtMs;
  void GoNow() { m_goneAtMs = m_clock.NowMs(); }

  // --- what happened ---
  std::vector<std::vector<uint8_t>> m_written;
  std::vector<int64_t> m_writtenAtMs;
  LineSettings m_openedWith;
  std::string m_openedPath;
  int m_openCount = 0;
  int m_closeCount = 0;
  int m_readCount = 0;
  std::vector<uint8_t> AllWritten() const;

  // --- SerialDevice ---
  bool Open(const std::string& path, const LineSettings& settings) override;
  void Close() override;
  bool IsOpen() const override { return m_open; }
  uint32_t ClearErrors() override;
  int ReadByte(uint8_t* byte) override;
  size_t Write(const uint8_t* data, size_t length) override;
  bool Gone() override { return m_open && m_goneAtMs && m_clock.NowMs() >= *m_goneAtMs; }

 private:
  struct Pending {
    int64_t atMs;
    uint8_t byte;
  };
  struct Reply {
    std::vector<uint8_t> bytes;
    int64_t delayMs;
  };
  VirtualClock& m_clock;
  bool m_open = false;
  std::deque<Pending> m_pending;
  std::map<uint8_t, std::deque<Reply>> m_answers;
  std::map<uint8_t, std::deque<Reply>> m_onceAnswers;
};

// A scripted device and a non-owning pointer to it, for handing the device to a SerialPort.
struct ScriptedDeviceHandle {
  std::unique_ptr<ScriptedDevice> owned;
  ScriptedDevice* device;
};
ScriptedDeviceHandle MakeScriptedDevice(VirtualClock& clock);

// Port names of the scripted machine, for a SerialPort on a scripted device: every name but
// the empty one stands for the device "scripted:NAME".
std::optional<std::string> ScriptedPortPath(const std::wstring& name);

// Builds a frame from a code and payload bytes.
std::vector<uint8_t> Frame(uint8_t code, const std::vector<uint8_t>& payload = {});
// Concatenation of byte sequences.
std::vector<uint8_t> Concat(std::initializer_list<std::vector<uint8_t>> parts);
// "3C 0A 00 0A 3E" of a byte sequence.
std::string Hex(const std::vector<uint8_t>& bytes);
