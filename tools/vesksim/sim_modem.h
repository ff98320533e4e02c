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

// One direction of the serial line in line-rate mode: when it is free again, kept exact to a
// fraction of a microsecond so that a long run keeps the true rate.
struct LineClock {
  int64_t freeUs = 0;
  int64_t fraction = 0;  // in units of 1/baud microsecond
  void NotBefore(int64_t us) {
    if (us <= freeUs) return;
    freeUs = us;
    fraction = 0;
  }
  // One character of `bits` bits at `baud` (0: the line is not paced).
  void AddCharacter(int bits, uint32_t baud) {
    if (baud == 0) return;
    const int64_t total = static_cast<int64_t>(bits) * 1000000 + fraction;
    freeUs += total / baud;
    fraction = total % baud;
  }
};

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
  // Starts a burst of `burstCount` events (the periodic events in turn), sent back to back:
  // at the line rate with --line-rate. A burst under way is lengthened.
  void StartBurst(int64_t nowUs);
  // Events of bursts that have left completely; true while a burst still has bytes to send.
  int64_t BurstEventsSent() const { return m_burstSent; }
  bool BurstRunning() const;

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
  // Bits of one character on the line (start, data, parity, stop) at the interface settings.
  int CharacterBits() const;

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
  LineClock m_rxLine;  // line-rate mode: when the PC's last byte has been clocked in

  std::multimap<int64_t, std::vector<uint8_t>> m_queue;  // due time -> bytes, FIFO per time
  std::vector<uint8_t> m_sending;                        // chunk on the line (line-rate mode)
  size_t m_sendingIndex = 0;
  LineClock m_txLine;  // line-rate mode: when the modem's last byte has left
  int64_t m_nextEventUs = -1;
  size_t m_eventIndex = 0;
  int64_t m_burstLeft = 0;  // burst events not yet on the line
  int64_t m_burstSent = 0;  // burst events completely sent
  size_t m_burstIndex = 0;
  int64_t m_burstStartUs = 0;
  bool m_sendingBurst = false;  // the chunk on the line is a burst event
};

// Baud rate of an interface baud code (1 = 1200 ... 128 = 115200); 0 for an unknown code.
uint32_t BaudRateOfCode(uint8_t code);
