/*
 * Binds CommApi to the real Win32 comm functions and converts between a DCB and the
 * platform-neutral CommState. SystemCommApi returns a new forwarding object on each call.
 * WorkingDcb goes from DCB to CommState, through WorkingCommState, and back again. The
 * line-setting rules therefore live in one place, and every other DCB member keeps the value the
 * driver reported.
 */
#include "serial/comm_api_win32.h"

namespace {

// Each method forwards its arguments unchanged to the Win32 call of the same role and returns that
// call's result.
class SystemComm final : public CommApi {
 public:
  // Share mode 0 gives exclusive access, so a second open of the same port fails while this handle
  // is held.
  HANDLE Open(const std::wstring& path) override {
    // The path is the device name itself ("\\.\COM3"): Windows resolves it.
    return CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                       nullptr);
  }
  BOOL GetState(HANDLE handle, DCB* dcb) override { return GetCommState(handle, dcb); }
  BOOL SetState(HANDLE handle, DCB* dcb) override { return SetCommState(handle, dcb); }
  BOOL SetTimeouts(HANDLE handle, COMMTIMEOUTS* timeouts) override { return SetCommTimeouts(handle, timeouts); }
  BOOL Purge(HANDLE handle, DWORD flags) override { return PurgeComm(handle, flags); }
  BOOL ClearError(HANDLE handle, DWORD* errors, COMSTAT* status) override {
    return ClearCommError(handle, errors, status);
  }
  BOOL Read(HANDLE handle, void* buffer, DWORD length, DWORD* read) override {
    // No OVERLAPPED structure is passed, so the call blocks until data arrives or the COMMTIMEOUTS
    // set on the handle end it.
    return ReadFile(handle, buffer, length, read, nullptr);
  }
  BOOL Write(HANDLE handle, const void* data, DWORD length, DWORD* written) override {
    return WriteFile(handle, data, length, written, nullptr);
  }
  BOOL Close(HANDLE handle) override { return CloseHandle(handle); }
  DWORD LastError() override { return GetLastError(); }
};

}  // namespace

std::unique_ptr<CommApi> SystemCommApi() { return std::make_unique<SystemComm>(); }

CommState CommStateOf(const DCB& dcb) {
  CommState state;
  state.baudRate = dcb.BaudRate;
  state.byteSize = dcb.ByteSize;
  state.parity = dcb.Parity;
  state.stopBits = dcb.StopBits;
  // The DCB flag bit-fields become bools so that CommState comparisons do not depend on the raw
  // bit values.
  state.outX = dcb.fOutX != 0;
  state.inX = dcb.fInX != 0;
  state.txContinueOnXoff = dcb.fTXContinueOnXoff != 0;
  return state;
}

DCB WorkingDcb(const DCB& found, const LineSettings& settings) {
  const CommState working = WorkingCommState(CommStateOf(found), settings);
  // Starting from a copy of found keeps every DCB member that CommState does not carry, such as
  // the hardware flow-control fields.
  DCB dcb = found;
  dcb.BaudRate = working.baudRate;
  dcb.ByteSize = working.byteSize;
  dcb.Parity = working.parity;
  dcb.StopBits = working.stopBits;
  dcb.fOutX = working.outX ? 1 : 0;
  dcb.fInX = working.inX ? 1 : 0;
  dcb.fTXContinueOnXoff = working.txContinueOnXoff ? 1 : 0;
  return dcb;
}
