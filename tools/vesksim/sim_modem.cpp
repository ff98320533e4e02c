/*
 * Emulates the modem's request handling without any I/O. Receive feeds the PC's bytes through a
 * frame reader, optionally timed by a receive line clock. Each complete frame with a matching
 * checksum goes to HandleRequest, which checks the code and payload length, answers from the
 * working state or changes it, and queues timed byte chunks in a due-time multimap through Answer,
 * SendEvent and Enqueue. TakeOutput releases due chunks, periodic events and burst events, either
 * whole or byte by byte against the transmit line clock, and NextWakeUs tells the caller when to
 * call it again. The saved state plays the EEPROM: only a successful SAVE copies the working state
 * into it, and Restart copies it back.
 */
#include "sim_modem.h"

#include <algorithm>

#include "protocol/frame.h"
#include "protocol/hex_dump.h"
#include "protocol/interface_codes.h"
#include "protocol/wire_payload.h"

namespace {

constexpr uint8_t ERROR_BAD_FRAME = 0;         // "ошибка в структуре принятой посылки"
constexpr uint8_t ERROR_UNKNOWN_COMMAND = 64;  // "неизвестная команда"
// A frame that stops half-way is forgotten after this much silence.
constexpr int64_t PARTIAL_FRAME_US = 1000000;
// Bytes of line noise: never '<', so they cannot start a frame.
constexpr uint8_t NOISE[] = {0x00, 0xFF, 0x55, 0xAA, 0x3E, 0x0D, 0x0A, 0x7E};

// Copies at most SERIAL_NUMBER_LENGTH characters. A shorter serial is padded with zero bytes and a
// longer one is cut.
std::array<uint8_t, SERIAL_NUMBER_LENGTH> SerialBytes(const std::string& serial) {
  std::array<uint8_t, SERIAL_NUMBER_LENGTH> bytes{};
  for (size_t i = 0; i < serial.size() && i < SERIAL_NUMBER_LENGTH; ++i) bytes[i] = static_cast<uint8_t>(serial[i]);
  return bytes;
}

// The serial number a request carries, without its zero padding.
std::string SerialFromBytes(const uint8_t* bytes) {
  // Always reads exactly SERIAL_NUMBER_LENGTH bytes. When none of them is zero, the whole
  // fixed-length string is the serial.
  std::string serial(reinterpret_cast<const char*>(bytes), SERIAL_NUMBER_LENGTH);
  const auto end = serial.find('\0');
  return end == std::string::npos ? serial : serial.substr(0, end);
}

bool ValidInterface(const std::vector<uint8_t>& p) {
  // Reads INTERFACE_WIRE_SIZE bytes from p. HandleRequest calls it only after the length check has
  // accepted a non-empty PORT_SETTINGS payload. The payload is valid when the decoded interface
  // maps to line settings.
  const auto wire = std::span<const uint8_t, INTERFACE_WIRE_SIZE>(p.data(), INTERFACE_WIRE_SIZE);
  return LineSettingsOfInterface(InterfaceOfWire(wire)).has_value();
}

// Payload length each request must have; nothing for codes the modem does not know.
std::optional<std::vector<size_t>> AllowedLengths(uint8_t code) {
  // Where two lengths are listed, 0 reads the value and the other length sets it; for example, PAN
  // ID takes 0 or 2 bytes. A nullopt makes HandleRequest answer with DEVICE ERROR for an unknown
  // command.
  switch (code) {
    case CMD_SAVE: return std::vector<size_t>{0};
    case CMD_PORT_SETTINGS: return std::vector<size_t>{0, 5};
    case CMD_PAN_ID: return std::vector<size_t>{0, 2};
    case CMD_CHANNEL_LIST: return std::vector<size_t>{0, 4};
    case CMD_DEVICE_TYPE:
    case CMD_MAC_ADDRESS:
    case CMD_SERIAL_NUMBER:
    case CMD_SOFTWARE_VERSION:
    case CMD_HARDWARE_VERSION:
    case CMD_CURRENT_CHANNEL:
    case CMD_NETWORK_ADDRESS:
    case CMD_PARENT_ADDRESS:
    case CMD_COORDINATOR_MAC:
    case CMD_PARENT_MAC:
    case CMD_NETWORK_STATUS:
    case CMD_NEIGHBOUR_COUNT:
    case CMD_BLACK_LIST:
    case CMD_NET_START: return std::vector<size_t>{0};
    case CMD_INFO_TABLE: return std::vector<size_t>{0, 1};
    case CMD_LEAVE_NET: return std::vector<size_t>{1 + SERIAL_NUMBER_LENGTH};
    case CMD_BRIDGE: return std::vector<size_t>{2 * SERIAL_NUMBER_LENGTH};
    default: return std::nullopt;
  }
}

}  // namespace

// An unknown code gives 0. LineClock treats 0 as an unpaced line, and IsDeaf treats it as a
// mismatch unless the PC also reports 0.
uint32_t BaudRateOfCode(uint8_t code) {
  const PortCodeChoice* choice = FindPortCode(PORT_BAUD_CHOICES, code);
  return choice ? static_cast<uint32_t>(choice->value) : 0;
}

SimModem::SimModem(const SimState& saved, const SimFaults& faults, int64_t startUs, SaveFunction save)
    : m_saved(saved), m_working(saved), m_faults(faults), m_save(std::move(save)) {
  // The first periodic event comes one period after start-up. With eventEveryMs at 0,
  // m_nextEventUs stays -1 and no periodic event is ever sent.
  if (m_faults.eventEveryMs > 0) m_nextEventUs = startUs + m_faults.eventEveryMs * 1000;
  // Starts the transmit clock at startUs, so no paced byte is dated before the modem existed.
  m_txLine.NotBefore(startUs);
}

void SimModem::Log(const std::string& line) {
  if (m_log) m_log(line);
}

void SimModem::SetPcLine(uint32_t baudRate, bool twoStopBits) {
  m_pcBaud = baudRate;
  m_pcTwoStopBits = twoStopBits;
}

bool SimModem::IsDeaf() const {
  // The modem listens with the interface settings stored in its EEPROM. A pseudo-terminal
  // carries only the rate and the stop bits; data bits and parity cannot be compared there.
  if (!m_pcBaud) return false;
  // Uses the saved settings, not the working ones. For example, with saved baud code 128 and one
  // stop bit, a PC at 115200 with one stop bit is heard, while a PC at 9600 or with two stop bits
  // is not.
  return *m_pcBaud != BaudRateOfCode(m_saved.uart.baud) || m_pcTwoStopBits != (m_saved.uart.stopBits == 2);
}

void SimModem::Receive(const uint8_t* data, size_t length, int64_t nowUs) {
  if (IsDeaf()) {
    Log("deaf: the PC's line settings differ from the modem's interface settings; " + std::to_string(length) +
        " bytes ignored");
    // Dropping the half-read frame keeps bytes from before and after the mismatch from being
    // joined into one frame.
    m_rx.Reset();
    return;
  }
  for (size_t i = 0; i < length; ++i) {
    if (!m_faults.lineRate) {
      FeedByte(data[i], nowUs);
      continue;
    }
    // Line-rate mode: the modem has a byte only when it has been clocked in at the line rate,
    // so an answer is due no earlier than the end of its request on the wire.
    m_rxLine.NotBefore(nowUs);
    // NotBefore restarts the clock at nowUs only when the line has been idle; otherwise each byte
    // comes after the previous one. For example, a 10-bit character at 9600 baud moves the clock
    // 1041 us and carries 6400 units of 1/9600 us into the next character.
    m_rxLine.AddCharacter(CharacterBits(), BaudRateOfCode(m_saved.uart.baud));
    FeedByte(data[i], m_rxLine.freeUs);
  }
}

void SimModem::FeedByte(uint8_t byte, int64_t nowUs) {
  // A partial frame whose last byte is more than PARTIAL_FRAME_US old is thrown away first, so
  // this byte is read as the start of a new frame.
  if (m_rx.InFrame() && nowUs - m_rxLastUs > PARTIAL_FRAME_US) m_rx.Reset();
  m_rxLastUs = nowUs;
  switch (m_rx.Feed(byte)) {
    case FrameReader::Step::NOTHING_YET: return;
    // A dropped frame and a checksum mismatch both end in a DEVICE ERROR bad-frame event, delayed
    // by delayMs like an answer.
    case FrameReader::Step::DROPPED: break;
    case FrameReader::Step::FRAME_COMPLETE: {
      // Unlike the PC, the modem checks the checksum.
      std::vector<uint8_t> payload(m_rxPayload, m_rxPayload + m_rx.Stored());
      if (m_rx.Checksum() == FrameChecksum(m_rx.Code(), payload.data(), payload.size())) {
        HandleRequest(m_rx.Code(), payload, nowUs);
        return;
      }
      break;
    }
  }
  Log("< damaged frame");
  SendEvent({EVENT_DEVICE_ERROR, ERROR_BAD_FRAME}, nowUs + m_faults.delayMs * 1000);
}

void SimModem::HandleRequest(uint8_t code, const std::vector<uint8_t>& p, int64_t nowUs) {
  Log("< " + HexDump(BuildFrame(code, p)));
  // Every answer and error event for this request is due delayMs after its receipt time. In
  // line-rate mode, that time is when the request's last byte has been clocked in.
  const int64_t due = nowUs + m_faults.delayMs * 1000;
  const auto lengths = AllowedLengths(code);
  if (!lengths) {
    SendEvent({EVENT_DEVICE_ERROR, ERROR_UNKNOWN_COMMAND}, due);
    return;
  }
  // For example, PAN ID with a 1-byte payload matches neither 0 nor 2 and gets a bad-frame error.
  if (std::find(lengths->begin(), lengths->end(), p.size()) == lengths->end()) {
    SendEvent({EVENT_DEVICE_ERROR, ERROR_BAD_FRAME}, due);
    return;
  }
  // Silence is applied only after the checks, so unknown or malformed requests still get their
  // error events.
  if (m_faults.silentCodes.count(code)) {
    Log("  (no answer: silent)");
    return;
  }

  // Requests read and change only the working state. Changes reach the saved state and the state
  // file only through SAVE.
  SimState& s = m_working;
  std::vector<uint8_t> out;
  switch (code) {
    case CMD_SERIAL_NUMBER: {
      const auto serial = SerialBytes(s.serialNumber);
      out.assign(serial.begin(), serial.end());
      break;
    }
    case CMD_MAC_ADDRESS: out.assign(s.mac.begin(), s.mac.end()); break;
    case CMD_SOFTWARE_VERSION: out.assign(s.softwareVersion.begin(), s.softwareVersion.end()); break;
    case CMD_HARDWARE_VERSION:
      out.assign(s.typeDesignation.begin(), s.typeDesignation.end());
      out.push_back(s.hardwareVersion);
      break;
    case CMD_DEVICE_TYPE: out.push_back(s.coordinator ? 0 : 1); break;
    case CMD_PAN_ID:
      if (p.empty()) {
        AppendBig16(out, s.panId);
      } else {
        s.panId = Big16(p.data());
        out.push_back(0);
      }
      break;
    case CMD_CHANNEL_LIST:
      if (p.empty()) {
        AppendBig32(out, s.channelMask);
      } else {
        const uint32_t mask = Big32(p.data());
        // For example, a mask of 0, or one with bits outside CHANNEL_MASK_ALL, answers 1 and keeps
        // the old mask.
        const bool valid = mask != 0 && (mask & ~CHANNEL_MASK_ALL) == 0;
        if (valid) s.channelMask = mask;
        out.push_back(valid ? 0 : 1);
      }
      break;
    case CMD_PORT_SETTINGS:
      if (p.empty()) {
        out = {s.uart.baud, s.uart.dataBits, s.uart.parity, s.uart.stopBits, s.uart.timeoutMs};
      } else {
        const bool valid = ValidInterface(p);
        // Even a valid new interface changes listening and pacing only after SAVE, because IsDeaf
        // and CharacterBits read m_saved.
        if (valid) s.uart = SimInterface{p[0], p[1], p[2], p[3], p[4]};
        out.push_back(valid ? 0 : 1);
      }
      break;
    case CMD_SAVE: out.push_back(ApplySave()); break;
    case CMD_CURRENT_CHANNEL: out.push_back(s.network.currentChannel); break;
    case CMD_NETWORK_STATUS: out.push_back(s.network.status); break;
    case CMD_NETWORK_ADDRESS: AppendBig16(out, s.network.address); break;
    case CMD_PARENT_ADDRESS: AppendBig16(out, s.network.parentAddress); break;
    case CMD_PARENT_MAC: out.assign(s.network.parentMac.begin(), s.network.parentMac.end()); break;
    case CMD_COORDINATOR_MAC: out.assign(s.network.coordinatorMac.begin(), s.network.coordinatorMac.end()); break;
    case CMD_NEIGHBOUR_COUNT: out.push_back(s.network.neighbourCount); break;
    case CMD_BLACK_LIST:
      out.push_back(static_cast<uint8_t>(s.network.blackList.size()));
      for (uint16_t entry : s.network.blackList) AppendBig16(out, entry);
      break;
    case CMD_INFO_TABLE:
      if (p.empty()) {
        // Reading the table sends its own fragments, so the function returns here instead of
        // reaching the Answer at its end.
        HandleInfoTable(due);
        return;
      }
      // INFO TABLE CLEAR.
      s.routers.clear();
      out.push_back(0);
      break;
    case CMD_LEAVE_NET: HandleLeaveNet(p, due); return;
    case CMD_NET_START: {
      // Unless a fault overrides it, a coordinator answers NET_START_DONE and any other device
      // answers 1. Only NET_START_DONE changes the network status.
      uint8_t result = s.coordinator ? NET_START_DONE : 1;
      if (m_faults.netStartResult) result = *m_faults.netStartResult;
      if (result == NET_START_DONE) s.network.status = 9;  // coordinator, network formed
      out.push_back(result);
      break;
    }
    case CMD_BRIDGE: out.push_back(m_faults.bridgeResult ? *m_faults.bridgeResult : JudgeBridge(p)); break;
  }
  Answer(code, out, due);
}

// Returns 0 on success and 1 on a refused or failed save. A failed save leaves m_saved unchanged,
// so a Restart goes back to the last settings that were saved. With no save function set, a save
// only updates m_saved.
uint8_t SimModem::ApplySave() {
  if (m_faults.saveFails) {
    Log("  save refused (--save-fails)");
    return 1;
  }
  if (m_save) {
    std::string error;
    if (!m_save(m_working, &error)) {
      Log("  save failed: " + error);
      return 1;
    }
  }
  m_saved = m_working;
  return 0;
}

void SimModem::HandleInfoTable(int64_t dueUs) {
  const auto& routers = m_working.routers;
  const size_t total = routers.size();
  // An empty table still sends one fragment that reports a total of 0. With N entries per
  // fragment, N+1 routers take two fragments.
  const size_t fragments = total == 0 ? 1 : (total + ROUTER_ENTRIES_PER_FRAGMENT - 1) / ROUTER_ENTRIES_PER_FRAGMENT;
  for (size_t f = 0; f < fragments; ++f) {
    std::vector<uint8_t> out;
    AppendBig16(out, static_cast<uint16_t>(total));
    out.push_back(static_cast<uint8_t>(f + 1));  // fragment number and count: not examined by the PC
    out.push_back(static_cast<uint8_t>(fragments));
    const size_t first = f * ROUTER_ENTRIES_PER_FRAGMENT;
    for (size_t i = first; i < total && i < first + ROUTER_ENTRIES_PER_FRAGMENT; ++i) {
      const SimRouter& r = routers[i];
      AppendRouterEntry(out, {SerialBytes(r.serialNumber), r.mac, r.networkAddress, r.parentAddress, r.restartReason});
    }
    // Fragment f is due f gaps after the first one; with a 20 ms gap, the third fragment is due 40
    // ms after the first. A dropped fragment keeps its time slot, and the other fragments still
    // report the full count.
    const int64_t fragmentDue = dueUs + static_cast<int64_t>(f) * m_faults.fragmentGapMs * 1000;
    if (m_faults.dropFragment == static_cast<int>(f + 1)) {
      Log("  fragment " + std::to_string(f + 1) + " dropped");
      continue;
    }
    Answer(CMD_INFO_TABLE, out, fragmentDue);
  }
}

void SimModem::HandleLeaveNet(const std::vector<uint8_t>& p, int64_t dueUs) {
  // The payload is one sequence byte followed by the serial number.
  const std::string serial = SerialFromBytes(&p[1]);
  auto& routers = m_working.routers;
  const auto found =
      std::find_if(routers.begin(), routers.end(), [&](const SimRouter& r) { return r.serialNumber == serial; });
  uint8_t first = LEAVE_NET_S_FALSE;
  std::optional<uint8_t> second;
  // Fault results come first. Without them, a non-coordinator answers LEAVE_NET_S_FALSE and sends
  // no second reply. A coordinator accepts only a serial in its table, and then sends
  // LEAVE_NET_EXCLUDED as the second reply.
  if (m_faults.leaveResultGiven) {
    first = m_faults.leaveFirst.value_or(LEAVE_NET_ACCEPTED);
    second = m_faults.leaveSecond;
  } else if (m_working.coordinator) {
    first = found == routers.end() ? LEAVE_NET_ROUTER_NOT_FOUND : LEAVE_NET_ACCEPTED;
    if (first == LEAVE_NET_ACCEPTED) second = LEAVE_NET_EXCLUDED;
  }
  // Both replies echo the sequence byte and the serial number, then carry the result.
  std::vector<uint8_t> out(p.begin(), p.end());
  // Sizes the reply so that it ends with the result at LEAVE_NET_RESULT_BYTE, after the echoed
  // request bytes.
  out.resize(LEAVE_NET_RESULT_BYTE + 1);
  out[LEAVE_NET_RESULT_BYTE] = first;
  Answer(CMD_LEAVE_NET, out, dueUs);
  // A second reply follows only when the first reply accepts the request and a second result is
  // set.
  if (first != LEAVE_NET_ACCEPTED || !second) return;
  out[LEAVE_NET_RESULT_BYTE] = *second;
  Answer(CMD_LEAVE_NET, out, dueUs + m_faults.leaveSecondDelayMs * 1000);
  // The router leaves the working table at once, while its reply is due leaveSecondDelayMs later.
  // An INFO TABLE read in that interval already leaves it out.
  if (*second == LEAVE_NET_EXCLUDED && found != routers.end()) routers.erase(found);
}

uint8_t SimModem::JudgeBridge(const std::vector<uint8_t>& p) const {
  const std::string coordinator = SerialFromBytes(&p[0]);
  const std::string router = SerialFromBytes(&p[SERIAL_NUMBER_LENGTH]);
  // A bridge from a serial to itself answers OFF. Otherwise the answer is ON only when the router
  // serial is in the working table.
  if (coordinator == router) return BRIDGE_RESULT_OFF;
  const auto& routers = m_working.routers;
  const bool known =
      std::any_of(routers.begin(), routers.end(), [&](const SimRouter& r) { return r.serialNumber == router; });
  return known ? BRIDGE_RESULT_ON : BRIDGE_RESULT_NO_ROUTER;
}

void SimModem::Answer(uint8_t requestCode, const std::vector<uint8_t>& payload, int64_t dueUs) {
  std::vector<uint8_t> bytes;
  const auto before = m_faults.eventBefore.find(requestCode);
  // The event goes into the same chunk as the answer, so both leave at dueUs and nothing queued
  // can come between them.
  if (before != m_faults.eventBefore.end()) {
    const uint8_t code = before->second.code;
    const auto event = BuildFrame(before->second.frameCode, &code, 1);
    bytes.insert(bytes.end(), event.begin(), event.end());
  }
  // The noise cycles through NOISE, and a negative noiseBytes counts as none.
  for (size_t i = 0; i < static_cast<size_t>(std::max(0, m_faults.noiseBytes)); ++i)
    bytes.push_back(NOISE[i % sizeof NOISE]);
  auto frame = BuildFrame(requestCode | RESPONSE_BIT, payload);
  // Inverts the second-to-last byte before logging, so the log shows the bytes actually sent.
  if (m_faults.badChecksum) frame[frame.size() - 2] ^= 0xFF;
  Log("> " + HexDump(frame));
  bytes.insert(bytes.end(), frame.begin(), frame.end());
  Enqueue(dueUs, std::move(bytes));
}

void SimModem::SendEvent(const SimEvent& event, int64_t dueUs) {
  auto frame = BuildFrame(event.frameCode, &event.code, 1);
  Log("> " + HexDump(frame));
  Enqueue(dueUs, std::move(frame));
}

// A multimap keeps equal keys in insertion order, so chunks due at the same time leave in the
// order they were queued.
void SimModem::Enqueue(int64_t dueUs, std::vector<uint8_t> bytes) { m_queue.emplace(dueUs, std::move(bytes)); }

void SimModem::StartBurst(int64_t nowUs) {
  // The start time is set only when no burst events are pending, so a second start lengthens the
  // burst without moving its first event.
  if (m_burstLeft == 0) m_burstStartUs = nowUs;
  m_burstLeft += m_faults.burstCount;
}

// A burst is running while events are still to start, or while the chunk on the line is a burst
// event with bytes left.
bool SimModem::BurstRunning() const { return m_burstLeft > 0 || (m_sendingBurst && m_sendingIndex < m_sending.size()); }

void SimModem::Restart(uint8_t reason, int64_t nowUs) {
  // The output queue and the line clocks are kept, so answers already queued still leave. DEVICE
  // START is due at once.
  m_working = m_saved;
  m_rx.Reset();
  SendEvent({EVENT_DEVICE_START, reason}, nowUs);
}

int SimModem::CharacterBits() const {
  const SimInterface& u = m_saved.uart;
  // Data-bits code 2 means 9 data bits and any other code means 8, and parity code 1 adds no bit.
  // For example, data-bits code 1, parity code 1 and one stop bit give 1+8+0+1 = 10 bits.
  return 1 + (u.dataBits == 2 ? 9 : 8) + (u.parity == 1 ? 0 : 1) + (u.stopBits == 2 ? 2 : 1);
}

std::vector<uint8_t> SimModem::TakeOutput(int64_t nowUs) {
  // Catches up after a long sleep. Each missed period queues an event dated at its own due time;
  // with a 100 ms period, a call 250 ms after the last due event queues three events. The loop
  // below then releases them like answers.
  while (m_nextEventUs >= 0 && m_nextEventUs <= nowUs) {
    const SimEvent event = m_faults.periodicEvents.empty()
                               ? SimEvent{}
                               : m_faults.periodicEvents[m_eventIndex++ % m_faults.periodicEvents.size()];
    SendEvent(event, m_nextEventUs);
    m_nextEventUs += m_faults.eventEveryMs * 1000;
  }
  std::vector<uint8_t> out;
  for (;;) {
    if (m_sendingIndex >= m_sending.size()) {
      if (m_sendingBurst) {
        // A burst event counts as sent only after its last byte has left.
        ++m_burstSent;
        m_sendingBurst = false;
      }
      // Due queued chunks come before burst events, so answers can leave between burst events.
      if (!m_queue.empty() && m_queue.begin()->first <= nowUs) {
        // A queued chunk starts no earlier than its due time; if the line is still busy, it waits
        // behind the previous byte.
        m_txLine.NotBefore(m_queue.begin()->first);
        m_sending = std::move(m_queue.begin()->second);
        m_queue.erase(m_queue.begin());
      } else if (m_burstLeft > 0) {
        // Back to back: each event starts where the previous one ended, the first when the
        // burst was started.
        m_txLine.NotBefore(m_burstStartUs);
        const SimEvent event = m_faults.periodicEvents.empty()
                                   ? SimEvent{}
                                   : m_faults.periodicEvents[m_burstIndex++ % m_faults.periodicEvents.size()];
        m_sending = BuildFrame(event.frameCode, &event.code, 1);
        m_sendingBurst = true;
        --m_burstLeft;
      } else {
        break;
      }
      m_sendingIndex = 0;
    }
    if (!m_faults.lineRate) {
      out.insert(out.end(), m_sending.begin() + static_cast<std::ptrdiff_t>(m_sendingIndex), m_sending.end());
      // Without line rate, whole chunks leave at once and the loop goes on to the next due chunk.
      m_sendingIndex = m_sending.size();
      continue;
    }
    // Line-rate mode: each byte leaves when the previous one has been clocked out.
    while (m_sendingIndex < m_sending.size() && m_txLine.freeUs <= nowUs) {
      out.push_back(m_sending[m_sendingIndex++]);
      m_txLine.AddCharacter(CharacterBits(), BaudRateOfCode(m_saved.uart.baud));
    }
    // A chunk that is only partly sent stays in m_sending and resumes on the next call.
    if (m_sendingIndex < m_sending.size()) break;
  }
  return out;
}

std::optional<int64_t> SimModem::NextWakeUs() const {
  std::optional<int64_t> wake;
  auto consider = [&](int64_t t) {
    if (!wake || t < *wake) wake = t;
  };
  const auto onLine = [&](int64_t dueUs) { return m_faults.lineRate ? std::max(dueUs, m_txLine.freeUs) : dueUs; };
  // A part-sent chunk exists only in line-rate mode, and onLine(0) then gives the time the line is
  // free.
  if (m_sendingIndex < m_sending.size()) {
    consider(onLine(0));
  } else {
    if (!m_queue.empty()) consider(onLine(m_queue.begin()->first));
    if (m_burstLeft > 0) consider(onLine(m_burstStartUs));
  }
  // Periodic events are not paced here: they are queued when due and paced from the queue.
  if (m_nextEventUs >= 0) consider(m_nextEventUs);
  return wake;
}
