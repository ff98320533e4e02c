#pragma once
#include <QIcon>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

#include "core/clock.h"
#include "modem/channel_mask.h"
#include "ui/template_dialog.h"

class QCheckBox;
class QComboBox;
class QMenu;
class ModemClient;
class ModemInfo;
class QtStatusLine;
class Registry;
class SerialPort;
class StatusLine;
class veskAddonsDlg;
class veskInfoTableDlg;
class veskMonitor;

// Command of the About item of the window menu.
inline constexpr int IDM_ABOUTBOX = 0x0010;

// The main window: the parameter form, the connection settings, the operations on the modem
// and the owner of all shared state of the tool.
class CveskConfigDlg : public TemplateDialog {
 public:
  explicit CveskConfigDlg(QWidget* parent = nullptr);
  ~CveskConfigDlg() override;

  // Worker flags.
  std::atomic<int> m_readerRun{0};
  std::atomic<int> m_readerIdle{1};
  std::atomic<int> m_writerRun{0};
  std::atomic<int> m_writerIdle{1};
  // Secondary windows shown by their buttons (come back when the window is restored).
  int m_monitorShown = 0;
  int m_addonsShown = 0;
  int m_tableShown = 0;
  StatusLine* m_status = nullptr;
  QIcon m_hIcon;
  std::unique_ptr<SerialPort> m_port;
  std::unique_ptr<ModemClient> m_client;
  std::unique_ptr<ModemInfo> m_info;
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

  // Parameter form.
  void ShowDeviceInfo(int result);
  void ShowNetworkState(int result);
  void ShowWriteResult(int result);
  int PortSettingsDiffer();
  void OnChannelBoxClicked(int k);
  void OnAllChannelsClicked();
  void OnTimeoutChanged();
  void OnPanIdChanged();
  void OnModemInterfaceSelected(int listId);
  // Key filter of the PAN ID field: true when the key-down is discarded.
  bool FilterPanIdKey(int key);

  // Operations and control states.
  int OpenPort();
  void ReleasePort();
  void SetControlsEnabled(bool enable);
  void StopWorkers();
  void ShowNetStartResult(int result);
  void OnReadClicked();
  void OnWriteClicked();
  void OnNetStartClicked();
  static int ReadWorker(CveskConfigDlg* dlg);
  static int WriteWorker(CveskConfigDlg* dlg);

  // Runs a window change on the UI thread and returns when it is done.
  void RunOnUi(const std::function<void()>& fn);

  // Seams of the tests: the keep-alive period in 100 ms sleeps (100 = about ten seconds),
  // the clock of the workers' sleeps, and how the process ends on the close question.
  int m_keepAliveSleeps = 100;
  Clock* m_clock = &SystemClock();
  std::function<void(int)> m_exitProcess;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void ConnectControls();
  void WaitUntilIdle(std::atomic<int>& run, std::atomic<int>& idle);

  std::unique_ptr<QtStatusLine> m_statusLine;
  std::unique_ptr<Registry> m_registry;  // store of the connection choices, made once per run
  QMenu* m_systemMenu = nullptr;
};
