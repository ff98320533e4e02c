#pragma once
#include <QIcon>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

#include "modem/channel_mask.h"
#include "ui/template_dialog.h"

class QCheckBox;
class QComboBox;
class QMenu;
class ConnectionPanel;
class ParameterForm;
class ProfileMenu;
class RateSearch;
class Session;
class WindowShelf;
struct LineSettings;
struct PortChoice;
class veskAddonsDlg;
class veskInfoTableDlg;
class veskMonitor;

// Command of the About item of the window menu.
inline constexpr int IDM_ABOUTBOX = 0x0010;

// The main window, made of parts on its one dialog template: the connection panel (port and
// line settings of the PC's side), the parameter form, the profile entries of the window menu
// and the shelf of secondary windows. The window itself owns the session (the shared state of
// the tool), runs the operations on the modem and answers the window menu, closing, keys and
// restoring from the task bar.
class CveskConfigDlg : public TemplateDialog {
 public:
  explicit CveskConfigDlg(QWidget* parent = nullptr);
  ~CveskConfigDlg() override;

  QIcon m_hIcon;
  // The record, the status line, the port and client of the running operation, the worker
  // flags: shared with the secondary windows.
  std::unique_ptr<Session> m_session;

 private:
  std::unique_ptr<ConnectionPanel> m_connection;
  std::unique_ptr<ParameterForm> m_form;
  std::unique_ptr<WindowShelf> m_shelf;
  std::unique_ptr<ProfileMenu> m_profiles;
  std::unique_ptr<RateSearch> m_rateSearch;

 public:
  // The parts' state under the window's names.
  // Secondary windows shown by their buttons (come back when the window is restored).
  int& m_monitorShown;
  int& m_addonsShown;
  int& m_tableShown;
  veskMonitor*& m_monitor;
  veskAddonsDlg*& m_addons;
  veskInfoTableDlg*& m_infoTable;
  // The channel boxes of the form and the mask they show.
  uint32_t& m_channelMask;
  QCheckBox* (&m_channelBox)[CHANNEL_COUNT];
  QCheckBox*& m_allChannelsBox;
  QComboBox*& m_portCombo;

  // Seam of the tests: how the process ends on the close question.
  std::function<void(int)> m_exitProcess;
  // Seam of the tests: the file a profile is saved to (true) or loaded from; "" for none.
  std::function<QString(bool)>& m_chooseProfileFile;

  // Shell.
  void OnSysCommand(int id);

  // The port and line settings chosen in the connection lists (UI thread).
  PortChoice ChosenPort();

  // What an operation shows in the form (from any thread; shown on the UI thread).
  void ShowDeviceInfo(int result);
  void ShowWriteResult(int result);
  void ShowNetStartResult(int result);
  // After a read or write the modem did not answer at all (from any thread): what to try
  // (power, cable, the line's rate and where to find it) as the status line's tooltip, beside
  // the failure text, until the next operation starts.
  void ShowSilentModemHint(const LineSettings& line);
  // 1 when a modem interface list shows another item than its partner in the connection lists.
  int PortSettingsDiffer();

  // Profiles (window menu): what was read saved as a profile file, a profile file loaded into
  // the form as typing would, nothing sent. Each reports a failure in a message box and
  // returns false.
  bool SaveProfile(const QString& path);
  bool LoadProfile(const QString& path);
  // The window menu's search for the modem's line rate on the chosen port; returns at once.
  void FindRate();

  // Operations.
  void OnReadClicked();
  void OnWriteClicked();
  void OnNetStartClicked();
  static int ReadWorker(CveskConfigDlg* dlg);
  static int WriteWorker(CveskConfigDlg* dlg);

  // Runs a window change on the UI thread and returns when it is done.
  void RunOnUi(const std::function<void()>& fn);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void OnInitDialog();
  void ConnectControls();
  // The controls of this window that SetControlsEnabled switches.
  void SetOperationControlsEnabled(bool enable);

  QMenu* m_systemMenu = nullptr;
};
