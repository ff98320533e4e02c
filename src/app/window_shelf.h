#pragma once
#include "windows/window_links.h"

class QWidget;
class Session;
class TemplateDialog;
class veskAddonsDlg;
class veskInfoTableDlg;
class veskMonitor;

// The main window's secondary windows: the monitor, the network window and the modem table
// window, shown by their buttons and brought back when the main window is restored; the links
// by which they ask things of each other.
class WindowShelf : public WindowLinks {
 public:
  explicit WindowShelf(Session& session);
  ~WindowShelf() override;
  WindowShelf(const WindowShelf&) = delete;
  WindowShelf& operator=(const WindowShelf&) = delete;

  // Makes the three windows, owned by `owner` (the main window).
  void CreateWindows(TemplateDialog& owner);
  // The buttons of `owner` that show the windows (and mark them to come back).
  void ConnectButtons(TemplateDialog& owner);
  // Before the workers stop: the monitor stops listening.
  void StopMonitoring();
  // After the workers stopped: the windows go before the session they work on.
  void DeleteWindows();
  // Shows the windows whose flags are 1 in their normal state.
  void OnRestored();

  void HandRouterToNetworkWindow(const QString& serialNumber) override;
  void MonitorClosed() override;

  // 1 while a window is to come back when the main window is restored.
  int m_monitorShown = 0;
  int m_addonsShown = 0;
  int m_tableShown = 0;
  veskMonitor* m_monitor = nullptr;
  veskAddonsDlg* m_addons = nullptr;
  veskInfoTableDlg* m_infoTable = nullptr;

 private:
  Session& m_session;
};
