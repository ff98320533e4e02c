#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "core/clock.h"
#include "core/status_line.h"
#include "core/stop_request.h"
#include "protocol/event_record.h"
#include "modem/modem_info.h"
#include "protocol/frame.h"
#include "serial/serial_port.h"

// Size of the response buffer of every command but INFO TABLE.
inline constexpr size_t RESPONSE_BUFFER_SIZE = 32;
// Size of INFO TABLE's response area.
inline constexpr size_t INFO_TABLE_BUFFER_SIZE = 512;
// The code of the answer to a request: the request's code with RESPONSE_BIT set.
constexpr uint8_t ResponseCode(uint8_t requestCode) { return static_cast<uint8_t>(requestCode | RESPONSE_BIT); }
// Response time-out of a client, seconds.
inline constexpr int32_t DEFAULT_TIMEOUT_SEC = 2;

// Sequence number of LEAVE NET requests, shared by the whole process (1..254).
extern std::atomic<int32_t> g_leaveNetSequence;

// How the last response wait ended.
enum class WaitEnd {
  RESPONSE,      // the expected frame arrived
  TIMEOUT,       // no answer in time (the time-out text was shown)
  DEVICE_ERROR,  // a DEVICE ERROR frame of the modem
  STOPPED,       // the stop request was seen; nothing more is waited for
  DEVICE_GONE,   // the port's device has gone (unplugged); nothing more is waited for
};

// Why a command failed.
enum class FailureKind {
  NONE,          // no command of the client has failed
  TIMEOUT,       // no answer came in time
  DEVICE_ERROR,  // the modem sent a DEVICE ERROR frame instead of the answer
  DEVICE_GONE,   // the port's device has gone (unplugged)
  STOPPED,       // a stop was requested
  WRITE_FAILED,  // the request could not be written to the port
  REFUSED,       // the modem's answer says no, or the command refused the values it was given
};

// The last failure of a client's commands: its kind and the text the command wrote for it (the
// keep-alive, which writes none, leaves it empty).
struct CommandFailure {
  FailureKind kind = FailureKind::NONE;
  std::wstring text;
};

// What a command sends: its code and payload, and its two texts: the status text written
// before anything is sent, and the text of a missing answer. A request without texts (the
// keep-alive) writes none of its own, not even on failure.
struct ModemRequest {
  uint8_t code = 0;
  std::span<const uint8_t> payload;
  const wchar_t* statusText = nullptr;
  const wchar_t* noAnswerText = nullptr;
};

// Binds one operation to the open port, the shared record, the status line and the clock.
// Made for every operation (and every keep-alive request); owns nothing, and what it is given
// must outlive it. Every command returns 0 on success and 1 on failure, with its reason on the
// status line and in LastFailure().
class ModemClient {
 public:
  ModemClient(SerialPort& port, ModemInfo& info, StatusLine& status, Clock& clock = SystemClock());

  SerialPort& Port() const { return m_port; }
  ModemInfo& Info() const { return m_info; }
  // Seen by every wait at its next read: the wait ends on the command's no-answer path, and a
  // stopped client sends nothing more. None (the default): nothing stops the client but its
  // time-outs.
  void SetStopRequest(const StopRequest* stop) { m_stop = stop; }
  bool StopRequested() const { return m_stop && m_stop->Requested(); }
  // The response time-out of the client, seconds; commands that wait longer say so per wait.
  int32_t TimeoutSec() const { return m_timeoutSec; }
  // How the last response wait ended.
  WaitEnd WaitEnded() const { return m_waitEnd; }
  // The last failure of this client's commands, beside the 0/1 results and the status texts;
  // meaningful after a command returned 1.
  const CommandFailure& LastFailure() const { return m_lastFailure; }
  // Writes a text to the status line.
  void SetStatus(const std::wstring& text);

  // Reads of what the modem is and how it is set: identity, versions and the three groups of
  // settings that can be written.
  [[nodiscard]] int ReadDeviceInfo();
  [[nodiscard]] int ReadSerialNumber();
  [[nodiscard]] int ReadMacAddress();
  [[nodiscard]] int ReadSoftwareVersion();
  [[nodiscard]] int ReadHardwareVersion();
  [[nodiscard]] int ReadPanId();
  [[nodiscard]] int ReadChannelList();
  [[nodiscard]] int ReadDeviceType();
  [[nodiscard]] int ReadPortSettings();

  // Writes: the edited groups checked, then sent one by one and stored in the modem's EEPROM.
  [[nodiscard]] int ValidateChanges();
  [[nodiscard]] int WriteChanges();
  [[nodiscard]] int SetChannelList();
  [[nodiscard]] int SetPanId();
  [[nodiscard]] int SetPortSettings();
  [[nodiscard]] int SaveSettings();

  // The network: where this modem stands in it (channel, status, addresses, neighbours, black
  // list), starting it on a coordinator, and the bridge between the coordinator and a router.
  [[nodiscard]] int ReadNetworkState();
  [[nodiscard]] int ReadCurrentChannel();
  [[nodiscard]] int ReadNetworkStatus();
  [[nodiscard]] int ReadNetworkAddress();
  [[nodiscard]] int ReadParentAddress();
  [[nodiscard]] int ReadParentMac();
  [[nodiscard]] int ReadCoordinatorMac();
  [[nodiscard]] int ReadNeighbourCount();
  [[nodiscard]] int ReadBlackList();
  [[nodiscard]] int NetStart();
  [[nodiscard]] int Bridge(const std::wstring& serial1, const std::wstring& serial2, int& result);

  // The coordinator's table of routers: read, cleared, a router excluded from the network.
  [[nodiscard]] int ReadInfoTable();
  [[nodiscard]] int ClearInfoTable();
  [[nodiscard]] int LeaveNet(const std::wstring& serialNumber);

  // The line itself. SendRequest: whether the whole frame was written. WaitResponse: 0 = the
  // expected frame arrived, its payload is in `buffer`; 1 = time-out, DEVICE ERROR, a stop
  // request or the device gone (WaitEnded() tells which); without `timeoutSec`, the client's
  // time-out. KeepAlive: the serial number asked for and its answer awaited, silently.
  [[nodiscard]] bool SendRequest(const uint8_t* frame, size_t length);
  [[nodiscard]] int WaitResponse(uint8_t* buffer, size_t capacity, uint8_t expectedCode);
  [[nodiscard]] int WaitResponse(uint8_t* buffer, size_t capacity, uint8_t expectedCode, int32_t timeoutSec);
  [[nodiscard]] int KeepAlive();

  // The monitor's listener on this client's port: runs on the calling thread, reporting the
  // modem's event frames to `sink`, until StopListening (from any thread), a stop request or
  // the device's loss; 0, or 1 when the device has gone.
  int ListenForEvents(EventSink& sink);
  void StopListening() { m_listening = 0; }

 private:
  // One request and its answer, the steps every command shares: the status text; nothing sent
  // once a stop is requested or the device has gone; the request written; the buffer cleared
  // and the frame with `expectedCode` waited for, `timeoutSec` at most. 0: it came, its payload
  // in `buffer`; 1: the failure is recorded and its text shown.
  [[nodiscard]] int Exchange(const ModemRequest& request, uint8_t expectedCode, int32_t timeoutSec,
                             std::span<uint8_t> buffer);
  // A further answer to the same request (the next INFO TABLE fragment, LEAVE NET's second
  // reply), waited for as Exchange waits.
  [[nodiscard]] int AwaitAnswer(uint8_t expectedCode, int32_t timeoutSec, std::span<uint8_t> buffer,
                                const wchar_t* noAnswerText);
  // True (with the wait's end set to STOPPED or DEVICE_GONE) when a stop was requested or the
  // device has gone: the caller sends nothing and ends on its no-answer path.
  bool EndedBeforeRequest();
  // After a failed wait: the failure as the wait ended, with the command's no-answer text, or
  // the modem's error text when a DEVICE ERROR ended it; none for a request without texts. 1.
  int ReportWaitFailure(const wchar_t* noAnswerText);
  // Records a failure and shows its text (none: nothing shown). Returns 1.
  int Fail(FailureKind kind, std::wstring text);

  SerialPort& m_port;
  ModemInfo& m_info;
  StatusLine& m_status;
  // Keep-listening flag of the monitor's listener, which runs while it stays 1.
  std::atomic<int32_t> m_listening{0};
  const int32_t m_timeoutSec = DEFAULT_TIMEOUT_SEC;
  Clock& m_clock;
  const StopRequest* m_stop = nullptr;
  WaitEnd m_waitEnd = WaitEnd::RESPONSE;
  // Payload length of the frame that ended the last successful wait.
  size_t m_responseLength = 0;
  CommandFailure m_lastFailure;
};
