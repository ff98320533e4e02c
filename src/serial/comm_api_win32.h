#pragma once
// The Win32 side of the serial device: the comm calls behind a table of its own (so that tests
// drive the device with a scripted driver), the DCB of an opened port and its time-outs.
#include <windows.h>

#include <memory>
#include <string>

#include "serial/comm_state.h"
#include "serial/serial_device.h"

// A read of one byte ends 300 ms after it started, or 40 ms after a byte if more follow;
// a write of n bytes ends after 100 + 10·n ms.
inline constexpr COMMTIMEOUTS PORT_TIMEOUTS = {
    40,   // ReadIntervalTimeout
    0,    // ReadTotalTimeoutMultiplier
    300,  // ReadTotalTimeoutConstant
    10,   // WriteTotalTimeoutMultiplier
    100,  // WriteTotalTimeoutConstant
};

// The comm functions the device calls, one method each; every call that fails leaves its
// code for LastError(). SystemCommApi() calls Windows.
class CommApi {
 public:
  virtual ~CommApi() = default;
  // CreateFileW: read and write, no sharing, open existing.
  virtual HANDLE Open(const std::wstring& path) = 0;
  virtual BOOL GetState(HANDLE handle, DCB* dcb) = 0;
  virtual BOOL SetState(HANDLE handle, DCB* dcb) = 0;
  virtual BOOL SetTimeouts(HANDLE handle, COMMTIMEOUTS* timeouts) = 0;
  virtual BOOL Purge(HANDLE handle, DWORD flags) = 0;
  virtual BOOL ClearError(HANDLE handle, DWORD* errors, COMSTAT* status) = 0;
  virtual BOOL Read(HANDLE handle, void* buffer, DWORD length, DWORD* read) = 0;
  virtual BOOL Write(HANDLE handle, const void* data, DWORD length, DWORD* written) = 0;
  virtual BOOL Close(HANDLE handle) = 0;
  virtual DWORD LastError() = 0;
};

std::unique_ptr<CommApi> SystemCommApi();

// The DCB members that opening a port changes, and the working DCB of a port: `found` with
// the line settings on top and software flow control off (WorkingCommState).
CommState CommStateOf(const DCB& dcb);
DCB WorkingDcb(const DCB& found, const LineSettings& settings);

// The serial device over the given comm functions; `clock` paces the reads of a device that
// has gone.
std::unique_ptr<SerialDevice> MakeWin32SerialDevice(std::unique_ptr<CommApi> api, Clock& clock = SystemClock());
