#pragma once

class QString;

// What a secondary window asks of the others. The main window's shelf of windows, which owns
// the windows and the flags that bring them back when the main window is restored, answers.
class WindowLinks {
 public:
  virtual ~WindowLinks() = default;
  // "Мост" of the modem table window: the router's serial number in the network window's
  // router field, the table window hidden and no longer brought back on restore, the network
  // window shown in its normal state and brought back on restore.
  virtual void HandRouterToNetworkWindow(const QString& serialNumber) = 0;
  // The monitor window was closed: it is no longer brought back on restore.
  virtual void MonitorClosed() = 0;
};
