// The monitor window: starting and stopping the monitor worker, which runs the passive event
// listener on the open port, and the event log it fills.
#include "windows/vesk_monitor.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <thread>

#include "app/veskconfig_dlg.h"
#include "core/status_line.h"
#include "modem/modem_client.h"
#include "modem/operation_texts.h"
#include "protocol/event_listener.h"
#include "resources/resource_ids.h"
#include "serial/serial_port.h"
#include "windows/dialog_keys.h"
#include "windows/list_columns.h"
#include "windows/qt_event_list.h"
#include "windows/window_texts.h"

namespace {

constexpr ListColumn EVENT_COLUMNS[] = {
    {window_texts::MONITOR_COLUMN_TIME, 140},
    {window_texts::MONITOR_COLUMN_EVENT, 80},
    {window_texts::MONITOR_COLUMN_TEXT, 330},
};

// Poll period of the UI thread waiting for the monitor worker to end, ms.
constexpr int WORKER_POLL_MS = 50;

}  // namespace

veskMonitor::veskMonitor(CveskConfigDlg* mainWindow)
    : TemplateDialog(IDD_MONITOR, mainWindow,
                     Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowCloseButtonHint),
      m_mainWindow(mainWindow) {
  OnInitDialog();
  ConnectControls();
}

veskMonitor::~veskMonitor() = default;

void veskMonitor::DoDataExchange() { m_eventList = ItemAs<QTreeWidget>(IDC_EVENT_LIST); }

bool veskMonitor::OnInitDialog() {
  DoDataExchange();
  installEventFilter(this);
  for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);

  SetUpColumns(m_eventList, EVENT_COLUMNS, BaseUnitX());
  // One scroll step is one row.
  m_eventList->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  m_rows = std::make_unique<QtEventList>(m_eventList);
  return true;
}

void veskMonitor::ConnectControls() {
  connect(ItemAs<QPushButton>(IDC_MONITOR_START), &QPushButton::clicked, this, [this] { StartMonitoring(); });
  connect(ItemAs<QPushButton>(IDC_MONITOR_STOP), &QPushButton::clicked, this, [this] { StopMonitoring(); });
  connect(ItemAs<QPushButton>(IDC_MONITOR_CLEAR), &QPushButton::clicked, this, [this] { ClearEvents(); });
}

bool veskMonitor::PreTranslateMessage(QEvent* event) { return IsEnterOrEscapeKeyDown(event); }

bool veskMonitor::eventFilter(QObject* watched, QEvent* event) {
  if (PreTranslateMessage(event)) return true;
  return TemplateDialog::eventFilter(watched, event);
}

void veskMonitor::keyPressEvent(QKeyEvent* event) {
  if (PreTranslateMessage(event)) {
    event->accept();
    return;
  }
  TemplateDialog::keyPressEvent(event);
}

void veskMonitor::OnSysCommand(int id) {
  if (id != SC_CLOSE) return;
  m_mainWindow->m_monitorShown = 0;
  if (m_monitoring == 1) StopMonitoring();
}

// The close command: the window's own handling, then the default one, which hides it.
void veskMonitor::closeEvent(QCloseEvent* event) {
  OnSysCommand(SC_CLOSE);
  TemplateDialog::closeEvent(event);
}

void veskMonitor::StartMonitoring() {
  ItemAs<QPushButton>(IDC_MONITOR_START)->setEnabled(false);
  ItemAs<QPushButton>(IDC_MONITOR_STOP)->setEnabled(true);
  m_mainWindow->StopWorkers();
  m_monitoring = 1;
  m_stopRequested = 0;
  m_workerIdle = 0;
  std::thread(MonitorWorker, m_mainWindow).detach();
}

void veskMonitor::RequestListenerStop() {
  std::lock_guard<std::mutex> lock(m_clientLock);
  if (m_mainWindow->m_client) m_mainWindow->m_client->m_listening = 0;
}

void veskMonitor::StopMonitoring() {
  ItemAs<QPushButton>(IDC_MONITOR_START)->setEnabled(true);
  ItemAs<QPushButton>(IDC_MONITOR_STOP)->setEnabled(false);
  m_stopRequested = 1;
  RequestListenerStop();
  // The listener may be adding a row, which needs this thread: serve such changes while
  // waiting, but take no user input.
  while (m_workerIdle != 1) {
    QEventLoop poll;
    QTimer::singleShot(WORKER_POLL_MS, &poll, &QEventLoop::quit);
    poll.exec(QEventLoop::ExcludeUserInputEvents);
    RequestListenerStop();
  }
  m_mainWindow->ReleasePort();
  m_mainWindow->SetControlsEnabled(true);
  m_mainWindow->m_status->SetText(window_texts::MONITORING_STOPPED);
  m_monitoring = 0;
}

void veskMonitor::ClearEvents() { m_eventList->clear(); }

int veskMonitor::MonitorWorker(CveskConfigDlg* main) {
  veskMonitor* monitor = main->m_monitor;
  main->SetControlsEnabled(false);
  // On failure the window stays running with the port not opened, until "Останов".
  if (main->OpenPort() != 0) {
    monitor->m_workerIdle = 1;
    return 0;
  }
  main->m_status->SetText(operation_texts::MONITORING);
  ModemClient* client = nullptr;
  {
    std::lock_guard<std::mutex> lock(monitor->m_clientLock);
    if (monitor->m_stopRequested == 0) {
      main->m_client = std::make_unique<ModemClient>(main->m_port.get(), main->m_info.get(), main->m_status, main->m_clock);
      client = main->m_client.get();
    }
  }
  if (client) {
    ListenForEvents(*main->m_port, client->m_listening, *main->m_clock, *monitor->m_rows);
    std::lock_guard<std::mutex> lock(monitor->m_clientLock);
    main->m_client.reset();
  }
  monitor->m_workerIdle = 1;
  return 0;
}
