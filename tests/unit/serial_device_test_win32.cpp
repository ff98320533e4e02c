// The Win32 serial device over a scripted comm driver: the DCB it makes, the time-outs, the
// error mask before each read or write, what WriteFile's result means, and each way Open fails.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "serial/comm_api_win32.h"
#include "serial/serial_port.h"
#include "serial/serial_texts.h"
#include "virtual_clock.h"

namespace {

// A made-up handle that is not INVALID_HANDLE_VALUE, so the device takes every open as a success
// unless the script says otherwise.
HANDLE const PORT_HANDLE = reinterpret_cast<HANDLE>(static_cast<intptr_t>(0x1234));

// The driver as tests script it; every call is logged by name.
struct DriverScript {
  // Names of the driver calls in the order made, so tests can compare whole call sequences.
  std::vector<std::string> calls;
  DCB driverDcb{};             // what GetCommState reports
  std::vector<DCB> setStates;  // every DCB given to SetCommState
  COMMTIMEOUTS timeouts{};
  // Flags of each PurgeComm call, in order.
  std::vector<DWORD> purges;
  bool openFails = false;
  bool getStateFails = false;
  bool setStateFails = false;
  bool clearErrorFails = false;
  bool readFails = false;
  // Only LastError reads this, so it stands for every failing call alike.
  DWORD error = 0;             // GetLastError after a failing call
  DWORD errorMask = 0;         // ClearCommError's mask
  std::vector<uint8_t> input;  // bytes ReadFile gives
  BOOL writeResult = TRUE;
  DWORD writeCount = ~DWORD{0};  // bytes WriteFile reports; ~0: all of them
  std::vector<uint8_t> written;
};

// CommApi backed by a DriverScript: failures come from its flags, and state and data flow through
// its fields.
class ScriptedComm final : public CommApi {
 public:
  explicit ScriptedComm(DriverScript& script) : m_s(script) {}
  HANDLE Open(const std::wstring&) override {
    m_s.calls.push_back("CreateFile");
    return m_s.openFails ? INVALID_HANDLE_VALUE : PORT_HANDLE;
  }
  BOOL GetState(HANDLE, DCB* dcb) override {
    m_s.calls.push_back("GetCommState");
    if (m_s.getStateFails) return FALSE;
    *dcb = m_s.driverDcb;
    return TRUE;
  }
  // A refused SetCommState records nothing and leaves driverDcb as it was. An accepted one also
  // becomes what the next GetCommState reports.
  BOOL SetState(HANDLE, DCB* dcb) override {
    m_s.calls.push_back("SetCommState");
    if (m_s.setStateFails) return FALSE;
    m_s.setStates.push_back(*dcb);
    m_s.driverDcb = *dcb;
    return TRUE;
  }
  BOOL SetTimeouts(HANDLE, COMMTIMEOUTS* timeouts) override {
    m_s.calls.push_back("SetCommTimeouts");
    m_s.timeouts = *timeouts;
    return TRUE;
  }
  BOOL Purge(HANDLE, DWORD flags) override {
    m_s.calls.push_back("PurgeComm");
    m_s.purges.push_back(flags);
    return TRUE;
  }
  BOOL ClearError(HANDLE, DWORD* errors, COMSTAT*) override {
    m_s.calls.push_back("ClearCommError");
    if (m_s.clearErrorFails) return FALSE;
    *errors = m_s.errorMask;
    return TRUE;
  }
  // Gives at most one byte per call, whatever the length, and reports zero bytes when input is
  // empty or the read fails.
  BOOL Read(HANDLE, void* buffer, DWORD length, DWORD* read) override {
    m_s.calls.push_back("ReadFile");
    *read = 0;
    if (m_s.readFails) return FALSE;
    if (length >= 1 && !m_s.input.empty()) {
      *static_cast<uint8_t*>(buffer) = m_s.input.front();
      m_s.input.erase(m_s.input.begin());
      *read = 1;
    }
    return TRUE;
  }
  // The reported count can exceed length (for example 5 for a 3-byte buffer), but only min(count,
  // length) bytes are copied. The result flag is returned separately, so a failing write can still
  // report a count.
  BOOL Write(HANDLE, const void* data, DWORD length, DWORD* written) override {
    m_s.calls.push_back("WriteFile");
    const DWORD count = m_s.writeCount == ~DWORD{0} ? length : m_s.writeCount;
    const auto* bytes = static_cast<const uint8_t*>(data);
    m_s.written.insert(m_s.written.end(), bytes, bytes + std::min(count, length));
    *written = count;
    return m_s.writeResult;
  }
  BOOL Close(HANDLE) override {
    m_s.calls.push_back("CloseHandle");
    return TRUE;
  }
  DWORD LastError() override { return m_s.error; }

 private:
  DriverScript& m_s;
};

// A DCB as a driver might report it: every flag set, XON/XOFF on, odd settings.
DCB BusyDriverDcb() {
  DCB dcb{};
  dcb.DCBlength = sizeof(DCB);
  dcb.BaudRate = 4800;
  dcb.fBinary = 1;
  dcb.fParity = 1;
  dcb.fOutxCtsFlow = 1;
  dcb.fOutxDsrFlow = 1;
  dcb.fDtrControl = DTR_CONTROL_HANDSHAKE;
  dcb.fDsrSensitivity = 1;
  dcb.fTXContinueOnXoff = 0;
  dcb.fOutX = 1;
  dcb.fInX = 1;
  dcb.fErrorChar = 1;
  dcb.fNull = 1;
  dcb.fRtsControl = RTS_CONTROL_TOGGLE;
  dcb.fAbortOnError = 1;
  dcb.XonLim = 2048;
  dcb.XoffLim = 512;
  dcb.ByteSize = 7;
  dcb.Parity = MARKPARITY;
  dcb.StopBits = ONE5STOPBITS;
  dcb.XonChar = 0x11;
  dcb.XoffChar = 0x13;
  dcb.ErrorChar = '?';
  dcb.EofChar = 0x1A;
  dcb.EvtChar = '\n';
  return dcb;
}

struct DcbCase {
  LineSettings settings;
  DWORD baudRate;
  BYTE byteSize, parity, stopBits;
};

// For each line setting, only baud rate, byte size, parity and stop bits change, together with the
// three software flow control fields. The check against BusyDriverDcb shows that every other set
// flag and character passes through untouched.
TEST(Win32DcbTest, LineSettingsGoIntoTheDcbAndSoftwareFlowControlGoesOff) {
  const DcbCase cases[] = {
      {{1200, Parity::NONE, 8, StopBits::ONE}, 1200, 8, NOPARITY, ONESTOPBIT},
      {{14400, Parity::EVEN, 8, StopBits::TWO}, 14400, 8, EVENPARITY, TWOSTOPBITS},
      {{115200, Parity::ODD, 9, StopBits::ONE}, 115200, 9, ODDPARITY, ONESTOPBIT},
      {{38400, Parity::NONE, 9, StopBits::TWO}, 38400, 9, NOPARITY, TWOSTOPBITS},
  };
  const DCB found = BusyDriverDcb();
  for (const DcbCase& c : cases) {
    SCOPED_TRACE(c.baudRate);
    const DCB dcb = WorkingDcb(found, c.settings);
    EXPECT_EQ(dcb.BaudRate, c.baudRate);
    EXPECT_EQ(dcb.ByteSize, c.byteSize);
    EXPECT_EQ(dcb.Parity, c.parity);
    EXPECT_EQ(dcb.StopBits, c.stopBits);
    EXPECT_EQ(dcb.fOutX, 0u);
    EXPECT_EQ(dcb.fInX, 0u);
    EXPECT_EQ(dcb.fTXContinueOnXoff, 1u);
    // Everything else as the driver reported it.
    EXPECT_EQ(dcb.DCBlength, found.DCBlength);
    EXPECT_EQ(dcb.fBinary, found.fBinary);
    EXPECT_EQ(dcb.fParity, found.fParity);
    EXPECT_EQ(dcb.fOutxCtsFlow, found.fOutxCtsFlow);
    EXPECT_EQ(dcb.fOutxDsrFlow, found.fOutxDsrFlow);
    EXPECT_EQ(dcb.fDtrControl, found.fDtrControl);
    EXPECT_EQ(dcb.fDsrSensitivity, found.fDsrSensitivity);
    EXPECT_EQ(dcb.fErrorChar, found.fErrorChar);
    EXPECT_EQ(dcb.fNull, found.fNull);
    EXPECT_EQ(dcb.fRtsControl, found.fRtsControl);
    EXPECT_EQ(dcb.fAbortOnError, found.fAbortOnError);
    EXPECT_EQ(dcb.XonLim, found.XonLim);
    EXPECT_EQ(dcb.XoffLim, found.XoffLim);
    EXPECT_EQ(dcb.XonChar, found.XonChar);
    EXPECT_EQ(dcb.XoffChar, found.XoffChar);
    EXPECT_EQ(dcb.ErrorChar, found.ErrorChar);
    EXPECT_EQ(dcb.EofChar, found.EofChar);
    EXPECT_EQ(dcb.EvtChar, found.EvtChar);
  }
}

struct Win32DeviceTest : ::testing::Test {
  DriverScript script;
  // The device shares the fixture's script, so the test reads the calls and DCBs that Open and
  // Close produced.
  std::unique_ptr<SerialDevice> device = MakeWin32SerialDevice(std::make_unique<ScriptedComm>(script));
  const LineSettings settings{19200, Parity::EVEN, 8, StopBits::TWO};

  void SetUp() override { script.driverDcb = BusyDriverDcb(); }
};

TEST_F(Win32DeviceTest, OpenAppliesTheWorkingDcbAndTimeoutsThenPurgesAndCloseRestores) {
  ASSERT_TRUE(device->Open("\\\\.\\COM3", settings));
  // The second GetCommState comes after SetCommState, and receive and transmit buffers are purged
  // separately once the time-outs are set.
  EXPECT_EQ(script.calls, (std::vector<std::string>{"CreateFile", "GetCommState", "SetCommState", "GetCommState",
                                                    "SetCommTimeouts", "PurgeComm", "PurgeComm"}));
  ASSERT_EQ(script.setStates.size(), 1u);
  EXPECT_EQ(script.setStates[0].BaudRate, 19200u);
  EXPECT_EQ(script.setStates[0].fOutX, 0u);
  EXPECT_EQ(script.setStates[0].fInX, 0u);
  EXPECT_EQ(script.purges, (std::vector<DWORD>{PURGE_RXCLEAR, PURGE_TXCLEAR}));
  // The read time-outs are 40 ms between bytes plus 300 ms for the whole read; the write time-outs
  // are 10 ms per byte plus 100 ms.
  EXPECT_EQ(script.timeouts.ReadIntervalTimeout, 40u);
  EXPECT_EQ(script.timeouts.ReadTotalTimeoutMultiplier, 0u);
  EXPECT_EQ(script.timeouts.ReadTotalTimeoutConstant, 300u);
  EXPECT_EQ(script.timeouts.WriteTotalTimeoutMultiplier, 10u);
  EXPECT_EQ(script.timeouts.WriteTotalTimeoutConstant, 100u);

  script.calls.clear();
  device->Close();
  // Close writes back the DCB found at Open, with XON/XOFF on and fTXContinueOnXoff 0, before
  // closing the handle. It does not write the working DCB set during Open.
  EXPECT_EQ(script.calls, (std::vector<std::string>{"SetCommState", "CloseHandle"}));
  ASSERT_EQ(script.setStates.size(), 2u);
  const DCB saved = BusyDriverDcb();
  EXPECT_EQ(script.setStates[1].BaudRate, saved.BaudRate);
  EXPECT_EQ(script.setStates[1].fOutX, 1u);
  EXPECT_EQ(script.setStates[1].fInX, 1u);
  EXPECT_EQ(script.setStates[1].fTXContinueOnXoff, 0u);
  EXPECT_EQ(script.setStates[1].Parity, saved.Parity);
  EXPECT_FALSE(device->IsOpen());
}

// A failing CreateFile is classified by its error code. A failing GetCommState or SetCommState
// gives its own kind and closes the handle, and no failure path calls SetCommState to restore
// anything.
TEST_F(Win32DeviceTest, EachFailureOfOpenHasItsOwnKindAndClosesTheHandle) {
  struct Case {
    const char* title;
    bool openFails, getStateFails, setStateFails;
    DWORD error;
    SerialErrorKind kind;
    std::vector<std::string> calls;
  };
  const Case cases[] = {
      {"no such port", true, false, false, ERROR_FILE_NOT_FOUND, SerialErrorKind::NotFound, {"CreateFile"}},
      {"held by another program", true, false, false, ERROR_ACCESS_DENIED, SerialErrorKind::Busy, {"CreateFile"}},
      {"not a comm device",
       false,
       true,
       false,
       ERROR_INVALID_FUNCTION,
       SerialErrorKind::NotSerial,
       {"CreateFile", "GetCommState", "CloseHandle"}},
      {"settings refused",
       false,
       false,
       true,
       ERROR_INVALID_PARAMETER,
       SerialErrorKind::NotSupported,
       {"CreateFile", "GetCommState", "SetCommState", "CloseHandle"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    DriverScript s;
    s.driverDcb = BusyDriverDcb();
    s.openFails = c.openFails;
    s.getStateFails = c.getStateFails;
    s.setStateFails = c.setStateFails;
    s.error = c.error;
    std::unique_ptr<SerialDevice> d = MakeWin32SerialDevice(std::make_unique<ScriptedComm>(s));
    EXPECT_FALSE(d->Open("\\\\.\\COM3", settings));
    EXPECT_FALSE(d->IsOpen());
    EXPECT_EQ(d->LastOpenErrorKind(), c.kind);
    EXPECT_FALSE(d->LastOpenError().empty());
    EXPECT_EQ(s.calls, c.calls);
    EXPECT_TRUE(s.setStates.empty()) << "nothing written back: the settings were never changed";
  }
  // With no error code set, the message is exactly SERIAL_TEXT_NOT_SERIAL.
  DriverScript s;
  s.getStateFails = true;
  std::unique_ptr<SerialDevice> d = MakeWin32SerialDevice(std::make_unique<ScriptedComm>(s));
  EXPECT_FALSE(d->Open("\\\\.\\COM3", settings));
  EXPECT_EQ(d->LastOpenError(), SERIAL_TEXT_NOT_SERIAL);
}

TEST_F(Win32DeviceTest, NonzeroErrorMaskSkipsTheReadOrWriteOfThatAttempt) {
  SerialPort port(L"COM3", MakeWin32SerialDevice(std::make_unique<ScriptedComm>(script)));
  ASSERT_EQ(port.Open(), 0);
  script.input = {0x3C};
  // Any nonzero ClearCommError mask makes that attempt return 0 without calling ReadFile or
  // WriteFile. The byte stays in input for the next read.
  script.errorMask = CE_FRAME | CE_RXOVER;
  script.calls.clear();
  uint8_t byte = 0;
  EXPECT_EQ(port.ReadOneByte(&byte), 0);
  const uint8_t frame[] = {0x3C, 0x0A, 0x00, 0x0A, 0x3E};
  EXPECT_EQ(port.WriteFrame(frame, sizeof frame), 0u);
  EXPECT_EQ(script.calls, (std::vector<std::string>{"ClearCommError", "ClearCommError"}));
  EXPECT_TRUE(script.written.empty());

  script.errorMask = 0;
  script.calls.clear();
  EXPECT_EQ(port.ReadOneByte(&byte), 1);
  EXPECT_EQ(byte, 0x3C);
  EXPECT_EQ(port.WriteFrame(frame, sizeof frame), sizeof frame);
  // ClearCommError comes before every ReadFile and before every WriteFile, so a line error is
  // cleared just before each transfer.
  EXPECT_EQ(script.calls, (std::vector<std::string>{"ClearCommError", "ReadFile", "ClearCommError", "WriteFile"}));
  EXPECT_EQ(script.written, std::vector<uint8_t>(frame, frame + sizeof frame));
}

TEST_F(Win32DeviceTest, WriteReportsWhatWriteFileWrote) {
  ASSERT_TRUE(device->Open("\\\\.\\COM3", settings));
  const uint8_t frame[] = {0x3C, 0x0A, 0x00, 0x0A, 0x3E};
  struct Case {
    const char* title;
    BOOL result;
    DWORD count;
    size_t expected;
  };
  // TRUE returns the count WriteFile reported, including a short count after a time-out. FALSE
  // returns 0 whatever count was reported.
  const Case cases[] = {
      {"all written", TRUE, 5, 5},
      {"time-out after part of the frame", TRUE, 3, 3},
      {"failed, with a count left behind", FALSE, 5, 0},
      {"failed, nothing written", FALSE, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    script.writeResult = c.result;
    script.writeCount = c.count;
    EXPECT_EQ(device->Write(frame, sizeof frame), c.expected);
  }
}

// A USB adapter pulled out: its driver fails every call with one of a few errors. The device
// tells that from a line error (an aborted read) and from a time-out, and stays gone until it
// is closed; reads after that wait out the read bound on the device's clock.
TEST(Win32DeviceGoneTest, FailedCallsWithTheErrorsOfARemovedDeviceMeanGone) {
  struct Case {
    const char* title;
    bool readFails;
    bool clearErrorFails;
    bool getStateFails;
    DWORD error;
    bool gone;
  };
  // A removed device is recognised by the error code, not by which call failed.
  // ERROR_ACCESS_DENIED from ClearCommError means gone, while ERROR_OPERATION_ABORTED from a read
  // and ERROR_INVALID_PARAMETER from GetCommState do not. A plain time-out reads nothing and stays
  // present.
  const Case cases[] = {
      {"read: device not connected", true, false, false, ERROR_DEVICE_NOT_CONNECTED, true},
      {"read: bad command", true, false, false, ERROR_BAD_COMMAND, true},
      {"read: aborted after a line error", true, false, false, ERROR_OPERATION_ABORTED, false},
      {"error mask: access denied", false, true, false, ERROR_ACCESS_DENIED, true},
      {"state: device removed", false, false, true, ERROR_DEVICE_REMOVED, true},
      {"state: invalid parameter", false, false, true, ERROR_INVALID_PARAMETER, false},
      {"read time-out", false, false, false, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    DriverScript script;
    script.driverDcb = BusyDriverDcb();
    VirtualClock clock;
    // The device runs on the VirtualClock, so its waits advance the clock instead of taking real
    // time.
    SerialPort port(L"COM3", MakeWin32SerialDevice(std::make_unique<ScriptedComm>(script), clock));
    ASSERT_EQ(port.Open(), 0);
    EXPECT_FALSE(port.DeviceGone());
    script.readFails = c.readFails;
    script.clearErrorFails = c.clearErrorFails;
    script.getStateFails = c.getStateFails;
    script.error = c.error;
    uint8_t byte = 0;
    EXPECT_EQ(port.ReadOneByte(&byte), 0);
    EXPECT_EQ(port.DeviceGone(), c.gone);
    const int64_t start = clock.NowMs();
    script.calls.clear();
    EXPECT_EQ(port.ReadOneByte(&byte), 0);
    if (c.gone) {
      // Once gone, a read waits out the 300 ms read bound on the clock and never reaches ReadFile.
      EXPECT_EQ(clock.NowMs() - start, 300);
      EXPECT_EQ(std::count(script.calls.begin(), script.calls.end(), "ReadFile"), 0);
    }
    port.Close();
    // The gone flag survives Close, and only the Open below clears it.
    EXPECT_EQ(port.DeviceGone(), c.gone);
    script.readFails = script.clearErrorFails = script.getStateFails = false;
    ASSERT_EQ(port.Open(), 0);
    EXPECT_FALSE(port.DeviceGone());
  }
}

}  // namespace
