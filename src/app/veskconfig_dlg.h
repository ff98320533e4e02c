#pragma once
#include <QIcon>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

#include "modem/channel_mask.h"
#include "ui/template_dialog.h"
#include "windows/window_links.h"

class QCheckBox;
class QAction;
class QComboBox;
class QMenu;
class Registry;
class Session;
struct PortChoice;
struct WriteValues;
class veskAddonsDlg;
class veskInfoTableDlg;
class veskMonitor;

// Command of the About item of the window menu.
inline constexpr int IDM_ABOUTBOX = 0x0010;

// The main window: the parameter form, the connection settings, the operations on the modem,
// the owner of the session (the shared state of the tool) and of the secondary windows.
class CveskConfigDlg : public TemplateDialog, public WindowLinks {
 public:
  explicit CveskConfigDlg(QWidget* parent = nullptr);
  ~CveskConfigDlg() override;

  // Secondary windows shown by their buttons (come back when the window is restored).
  int m_monitorShown = 0;
  int m_addonsShown = 0;
  int m_tableShown = 0;
  QIcon m_hIcon;
  // The record, the status line, the port and client of the running operation, the worker
  // flags: shared with the secondary windows.
  std::unique_ptr<Session> m_session;
  veskMonitor* m_monitor = nullptr;
  veskAddonsDlg* m_addons = nullptr;
  veskInfoTableDlg* m_infoTable = nullptr;
  uint32_t m_channelMask = 0;
  QCheckBox* m_channelBox[CHANNEL_COUNT] = {};
  QCheckBox* m_allChannelsBox = nullptr;
  QComboBox* m_portCombo = nullptr;

  // Shell.
  void DoDataExchange();
  bool OnInitDialog();
  void OnSysCommand(int id);
  void OnRestored();
  void OnMonitorClicked();
  void OnAddonsClicked();
  void OnInfoTableClicked();

  // Connection settings.
  void RestoreConnectionSettings();
  void StoreConnectionChoice(int listId);
  // Discovers the ports again as the port list opens (the chosen port stays chosen while it is
  // there); every item's tooltip names its device.
  void RefreshPortList();
  // The port and line settings chosen in the connection lists (UI thread).
  PortChoice ChosenPort();
  // Network ports (remote_port_entry.cpp): the ports typed before follow the COM ports in the
  // port list, then the entry "Сетевой порт…", whose dialog takes a new address. A chosen
  // network port is stored beside the connection choices, never in "lastComPort".
  void OnPortActivated(int index);
  // Fills the port list anew with `chosen` selected (a COM port or a network port).
  void RefillPortList(const QString& chosen);
  void AddRemotePortItems(const QString& chosen);
  bool IsRemotePortEntry(int index) const;
  // A typed network port: a malformed one is refused with a message box and nothing chosen.
  bool ChooseRemotePort(const QString& typed);
  void NotePortChoice();
  QString m_chosenPort;  // the port chosen last; never the entry

  // Parameter form.
  void ShowDeviceInfo(int result);
  // Shows the given values in the fields and lists of the form (a code not in its list leaves
  // the list as it is); the PAN ID and time-out fields store the shown text back through their
  // text handlers.
  void ShowValues(const WriteValues& values);
  void ShowWriteResult(int result);
  int PortSettingsDiffer();
  void OnChannelBoxClicked(int k);
  void OnAllChannelsClicked();
  void OnTimeoutChanged();
  void OnPanIdChanged();
  void OnModemInterfaceSelected(int listId);
  // Key filter of the PAN ID field: true when the key-down is discarded.
  bool FilterPanIdKey(int key);

  // Profiles (window menu): what was read saved as a profile file, a profile file loaded into
  // the form as typing would, nothing sent. Each reports a failure in a message box and
  // returns false.
  bool HasReadSettings();
  void OnSaveProfile();
  void OnLoadProfile();
  bool SaveProfile(const QString& path);
  bool LoadProfile(const QString& path);
  void ApplyProfile(const WriteValues& values);
  QString ChooseProfileFile(bool forSaving);
  // The entries of the window menu enabled for the state of the window (before it opens).
  void UpdateMenuEntries();

  // Operations.
  void ShowNetStartResult(int result);
  void OnReadClicked();
  void OnWriteClicked();
  void OnNetStartClicked();
  static int ReadWorker(CveskConfigDlg* dlg);
  static int WriteWorker(CveskConfigDlg* dlg);

  // What the secondary windows ask of each other.
  void HandRouterToNetworkWindow(const QString& serialNumber) override;
  void MonitorClosed() override;

  // Runs a window change on the UI thread and returns when it is done.
  void RunOnUi(const std::function<void()>& fn);

  // Seam of the tests: how the process ends on the close question.
  std::function<void(int)> m_exitProcess;
  // Seam of the tests: the file a profile is saved to (true) or loaded from; "" for none.
  std::function<QString(bool)> m_chooseProfileFile;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void ConnectControls();
  // The controls of this window that SetControlsEnabled switches.
  void SetOperationControlsEnabled(bool enable);

  std::unique_ptr<Registry> m_registry;  // store of the connection choices, made once per run
  QMenu* m_systemMenu = nullptr;
  QAction* m_saveProfileAction = nullptr;
  QAction* m_loadProfileAction = nullptr;
};
