#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "protocol/frame_reader.h"
#include "sim_faults.h"
#include "sim_state.h"

// The modem's side of the protocol, without any I/O: bytes from the PC go in, timed bytes
// come out. Time is injected (microseconds on any monotonic scale), so tests drive it freely.
class SimModem {
 public:
  // Stores the settings in the "EEPROM" (the state file); false with a reason on failure.
  using SaveFunction = std::function<bool(const SimState&, std::string* error)>;
  // Diagnostic lines (one per request and per answer), for a log on stderr.
  using LogFunction = std::function<void(const std::string&)>;

  SimModem(const SimState& saved, const SimFaults& faults, int64_t startUs, SaveFunction save = {});
  // The request reader points into the object's own buffer.
  SimModem(const SimModem&) = delete;
  SimModem& operator=(const SimModem&) = delete;

  void SetLog(LogFunction log) { m_log = std::move(log); }

  // The line settings the PC uses (from the pseudo-terminal). Until they are known the modem
  // hears everything; afterwards it is deaf while they differ from its interface settings.
  void SetPcLine(uint32_t baudRate, bool twoStopBits);
  bool IsDeaf() const;

  // Bytes the PC sent.
  void Receive(const uint8_t* data, size_t length, int64_t nowUs);
  // Bytes due for the line by `nowUs`, in order.
  std::vector<uint8_t> TakeOutput(int64_t nowUs);
  // When TakeOutput will next have something; nothing when only new requests can cause output.
  std::optional<int64_t> NextWakeUs() const;
  // A restart: the working settings are reloaded from the EEPROM, and DEVICE START is sent.
  void Restart(uint8_t reason, int64_t nowUs);

  const SimState& Working() const { return m_working; }
  const SimState& Saved() const { return m_saved; }

 private:
  void FeedByte(uint8_t byte, int64_t nowUs);
  void HandleRequest(uint8_t code, const std::vector<uint8_t>& payload, int64_t nowUs);
  void HandleInfoTable(int64_t dueUs);
  void HandleLeaveNet(const std::vector<uint8_t>& payload, int64_t dueUs);
  uint8_t JudgeBridge(const std::vector<uint8_t>& payload) const;
  uint8_t ApplySave();
  // Queues the answer `code | 0x40` with the faults that apply to answers.
  void Answer(uint8_t requestCode, const std::vector<uint8_t>& payload, int64_t dueUs);
  void SendEvent(const SimEvent& event, int64_t dueUs);
  void Enqueue(int64_t dueUs, std::vector<uint8_t> bytes);
  void Log(const std::string& line);
  int64_t ByteTimeUs() const;

  SimState m_saved;
  SimState m_working;
  SimFaults m_faults;
  SaveFunction m_save;
  LogFunction m_log;

  std::optional<uint32_t> m_pcBaud;
  bool m_pcTwoStopBits = false;

  // Requests from the PC: a whole payload fits.
  uint8_t m_rxPayload[255] = {};
  FrameReader m_rx{m_rxPayload, sizeof m_rxPayload};
  int64_t m_rxLastUs = 0;

  std::multimap<int64_t, std::vector<uint8_t>> m_queue;  // due time -> bytes, FIFO per time
  std::vector<uint8_t> m_sending;                        // chunk on the line (line-rate mode)
  size_t m_sendingIndex = 0;
  int64_t m_lineFreeUs = 0;
  int64_t m_nextEventUs = -1;
  size_t m_eventIndex = 0;
};

// Baud rate of an interface baud code (1 = 1200 ... 128 = 115200); 0 for an unknown code.
uint32_t BaudRateOfCode(uint8_t code);
