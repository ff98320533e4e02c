#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/clock.h"
#include "core/status_line.h"
#include "core/stop_request.h"
#include "modem/modem_info.h"
#include "serial/serial_port.h"

// Size of the response buffer of every command but INFO TABLE.
inline constexpr size_t RESPONSE_BUFFER_SIZE = 32;
// Size of INFO TABLE's response area.
inline constexpr size_t INFO_TABLE_BUFFER_SIZE = 512;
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

// Binds one operation to the open port, the shared record, the status line and the clock.
// Made for every operation (and every keep-alive request); owns nothing, and what it is given
// must outlive it.
class ModemClient {
 public:
  ModemClient(SerialPort& port, ModemInfo& info, StatusLine& status, Clock& clock = SystemClock());

  SerialPort& m_port;
  ModemInfo& m_info;
  StatusLine& m_status;
  // Keep-listening flag of the monitor's listener, which runs while it stays 1.
  std::atomic<int32_t> m_listening{0};
  int32_t m_timeoutSec = DEFAULT_TIMEOUT_SEC;
  Clock& m_clock;
  // Set by WaitResponse when a DEVICE ERROR frame ended the wait (result 1).
  bool m_waitEndedByDeviceError = false;
  // How the last wait ended.
  WaitEnd m_waitEnd = WaitEnd::RESPONSE;
  // Seen by every wait at its next read: the wait ends on the command's no-answer path, and a
  // stopped client starts no further wait. None: nothing stops the client but its time-outs.
  const StopRequest* m_stop = nullptr;
  // Payload length of the frame that ended the last successful wait.
  size_t m_responseLength = 0;

  // Every operation returns 0 on success and 1 on failure, its reason on the status line.

  // Frame exchange.
  [[nodiscard]] bool SendRequest(const uint8_t* frame, size_t length);
  // 0 = the expected frame arrived, its payload is in `buffer`; 1 = time-out, DEVICE ERROR,
  // a stop request or the device gone (m_waitEnd tells which).
  [[nodiscard]] int WaitResponse(uint8_t* buffer, size_t capacity, uint8_t expectedCode);
  [[nodiscard]] int KeepAlive();

  // Device information.
  [[nodiscard]] int ReadDeviceInfo();
  [[nodiscard]] int ReadSerialNumber();
  [[nodiscard]] int ReadMacAddress();
  [[nodiscard]] int ReadSoftwareVersion();
  [[nodiscard]] int ReadHardwareVersion();
  [[nodiscard]] int ReadPanId();
  [[nodiscard]] int ReadChannelList();
  [[nodiscard]] int ReadDeviceType();
  [[nodiscard]] int ReadPortSettings();

  // Configuration writes.
  [[nodiscard]] int ValidateChanges();
  [[nodiscard]] int WriteChanges();
  [[nodiscard]] int SetChannelList();
  [[nodiscard]] int SetPanId();
  [[nodiscard]] int SetPortSettings();
  [[nodiscard]] int SaveSettings();

  // Network state.
  [[nodiscard]] int ReadNetworkState();
  [[nodiscard]] int ReadCurrentChannel();
  [[nodiscard]] int ReadNetworkStatus();
  [[nodiscard]] int ReadNetworkAddress();
  [[nodiscard]] int ReadParentAddress();
  [[nodiscard]] int ReadParentMac();
  [[nodiscard]] int ReadCoordinatorMac();
  [[nodiscard]] int ReadNeighbourCount();
  [[nodiscard]] int ReadBlackList();

  // Router table and network commands.
  [[nodiscard]] int ReadInfoTable();
  [[nodiscard]] int ClearInfoTable();
  [[nodiscard]] int LeaveNet(const std::wstring& serialNumber);
  [[nodiscard]] int Bridge(const std::wstring& serial1, const std::wstring& serial2, int& result);
  [[nodiscard]] int NetStart();

  bool StopRequested() const { return m_stop && m_stop->Requested(); }

  // Writes a text to the status line.
  void SetStatus(const std::wstring& text);
  // After a failed wait: the command's no-answer text, or the modem's error text when a
  // DEVICE ERROR ended the wait.
  void ReportWaitFailure(const std::wstring& noAnswerText);

 private:
  // True (with the wait's end set to STOPPED or DEVICE_GONE) when a stop was requested or the
  // device has gone: the caller sends nothing and ends on its no-answer path.
  bool EndedBeforeRequest();
  // Common steps of one command: status text, request, wait for code|0x40.
  // Returns 0 with the payload in `buffer`, or 1 after writing the failure text.
  [[nodiscard]] int Exchange(const std::wstring& statusText, uint8_t code, const uint8_t* payload, size_t payloadLength,
                             uint8_t* buffer, size_t capacity, const std::wstring& noAnswerText);
};
