// The monitor window: starting and stopping the monitor worker, which runs the passive event
// listener on the open port, the event log it fills, and saving that log to a file.
#include "windows/vesk_monitor.h"

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QFileDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QMetaObject>
#include <QPushButton>
#include <QTableView>

#include "core/file_io.h"
#include "core/status_line.h"
#include "modem/modem_client.h"
#include "modem/operation_texts.h"
#include "protocol/event_listener.h"
#include "protocol/event_log.h"
#include "resources/resource_ids.h"
#include "session/port_lease.h"
#include "session/session.h"
#include "ui/message_box.h"
#include "windows/dialog_keys.h"
#include "windows/event_table_model.h"
#include "windows/list_columns.h"
#include "windows/qt_event_list.h"
#include "windows/window_links.h"
#include "windows/window_texts.h"

namespace {

constexpr ListColumn EVENT_COLUMNS[] = {
    {window_texts::MONITOR_COLUMN_TIME, 140},
    {window_texts::MONITOR_COLUMN_EVENT, 80},
    {window_texts::MONITOR_COLUMN_TEXT, 330},
};

// Poll period of the UI thread waiting for the monitor worker to end, ms.
constexpr int WORKER_POLL_MS = 50;

// The saved log goes to its file in pieces of about this many bytes.
constexpr size_t SAVE_CHUNK_BYTES = 64 * 1024;

}  // namespace

veskMonitor::veskMonitor(Session& session, WindowLinks& links, QWidget* parent)
    : TemplateDialog(IDD_MONITOR, parent,
                     Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowCloseButtonHint),
      m_session(session),
      m_links(links) {
  OnInitDialog();
  ConnectControls();
}

veskMonitor::~veskMonitor() = default;

void veskMonitor::DoDataExchange() { m_eventList = ItemAs<QTableView>(IDC_EVENT_LIST); }

bool veskMonitor::OnInitDialog() {
  DoDataExchange();
  installEventFilter(this);
  for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);

  m_eventModel = new EventTableModel(EVENT_COLUMNS, EventTableModel::ROW_LIMIT, this);
  m_eventList->setModel(m_eventModel);
  SetUpColumns(m_eventList, EVENT_COLUMNS, BaseUnitX());
  // One scroll step is one row.
  m_eventList->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  m_rows = std::make_unique<QtEventList>(m_eventModel, m_eventList);

  m_contextMenu = new QMenu(this);
  m_saveLogAction = m_contextMenu->addAction(QString::fromWCharArray(window_texts::MONITOR_MENU_SAVE_LOG));
  m_chooseLogFile = [this](LogFormat* format) { return ChooseLogFile(format); };
  return true;
}

void veskMonitor::ConnectControls() {
  connect(ItemAs<QPushButton>(IDC_MONITOR_START), &QPushButton::clicked, this, [this] { StartMonitoring(); });
  connect(ItemAs<QPushButton>(IDC_MONITOR_STOP), &QPushButton::clicked, this, [this] { StopMonitoring(); });
  connect(ItemAs<QPushButton>(IDC_MONITOR_CLEAR), &QPushButton::clicked, this, [this] { ClearEvents(); });
  connect(m_saveLogAction, &QAction::triggered, this, [this] { OnSaveLog(); });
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
  m_links.MonitorClosed();
  if (m_monitoring == 1) StopMonitoring();
}

// The close command: the window's own handling, then the default one, which hides it.
void veskMonitor::closeEvent(QCloseEvent* event) {
  OnSysCommand(SC_CLOSE);
  TemplateDialog::closeEvent(event);
}

void veskMonitor::contextMenuEvent(QContextMenuEvent* event) { m_contextMenu->exec(event->globalPos()); }

void veskMonitor::StartMonitoring() {
  ItemAs<QPushButton>(IDC_MONITOR_START)->setEnabled(false);
  ItemAs<QPushButton>(IDC_MONITOR_STOP)->setEnabled(true);
  m_session.StopWorkers();
  m_monitoring = 1;
  ++m_run;
  m_stopRequested = 0;
  m_workerIdle = 0;
  m_session.StartWorker(m_workerIdle, [this, run = m_run] { MonitorWorker(this, run); });
}

void veskMonitor::StopMonitoring() {
  // An ending the worker has queued meanwhile is for a run that is over.
  ++m_run;
  ItemAs<QPushButton>(IDC_MONITOR_START)->setEnabled(true);
  ItemAs<QPushButton>(IDC_MONITOR_STOP)->setEnabled(false);
  m_stopRequested = 1;
  m_session.StopListening();
  // The worker may be writing a status text, which needs this thread. The stop is asked for again
  // after every look, since the listener sets its flag to 1 when it starts.
  m_session.WaitUntilIdle(m_workerIdle, WORKER_POLL_MS, [this] { m_session.StopListening(); });
  // Every event the listener received is in the list before monitoring counts as stopped.
  m_rows->Flush();
  const bool deviceGone = m_session.ReleasePort();
  m_session.SetControlsEnabled(true);
  m_session.Status().SetText(deviceGone ? operation_texts::DEVICE_GONE : window_texts::MONITORING_STOPPED);
  m_monitoring = 0;
}

void veskMonitor::EndMonitoringOnDeviceLoss(int run) {
  if (run == m_run && m_monitoring == 1) StopMonitoring();
}

void veskMonitor::ClearEvents() { m_rows->Clear(); }

QString veskMonitor::ChooseLogFile(LogFormat* format) {
  const QString csv = QString::fromWCharArray(window_texts::MONITOR_LOG_FILTER_CSV);
  const QString jsonLines = QString::fromWCharArray(window_texts::MONITOR_LOG_FILTER_JSON_LINES);
  QFileDialog dialog(this, QString::fromWCharArray(window_texts::MONITOR_SAVE_LOG_CAPTION));
  dialog.setNameFilters({csv, jsonLines});
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setDefaultSuffix(QStringLiteral("csv"));
  connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog, jsonLines](const QString& filter) {
    dialog.setDefaultSuffix(filter == jsonLines ? QStringLiteral("jsonl") : QStringLiteral("csv"));
  });
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  *format = dialog.selectedNameFilter() == jsonLines ? LogFormat::JSON_LINES : LogFormat::CSV;
  return dialog.selectedFiles().first();
}

void veskMonitor::OnSaveLog() {
  LogFormat format = LogFormat::CSV;
  const QString path = m_chooseLogFile(&format);
  if (!path.isEmpty()) SaveLog(path, format);
}

bool veskMonitor::SaveLog(const QString& path, LogFormat format) {
  // Every event received so far is a row of the log.
  m_rows->Flush();
  // The rows are written in chunks, never the whole log at once (a million rows is far more
  // than the window itself keeps of them).
  const auto produce = [&](const FilePieceWriter& write) {
    std::string chunk;
    if (format == LogFormat::CSV) {
      chunk = CSV_BYTE_ORDER_MARK;
      chunk += CsvLine(m_eventModel->Headings());
    }
    const int rows = m_eventModel->rowCount();
    for (int row = 0; row < rows; ++row) {
      const EventRecord record = m_eventModel->Record(row);
      chunk += format == LogFormat::CSV
                   ? EventCsvLine(record)
                   : EventJsonLine(record, m_eventModel->UtcOffsetMinutes(row), m_eventModel->Port(row));
      if (chunk.size() >= SAVE_CHUNK_BYTES) {
        if (!write(chunk)) return false;
        chunk.clear();
      }
    }
    return write(chunk);
  };
  std::string reason;
  if (!WriteFileAtomicallyInPieces(path.toStdString(), produce, &reason)) {
    ShowMessage(this, window_texts::MONITOR_LOG_BOX_CAPTION,
                window_texts::MONITOR_LOG_SAVE_FAILED + path.toStdWString() + L": " +
                    QString::fromStdString(reason).toStdWString());
    return false;
  }
  m_session.Status().SetText(window_texts::MONITOR_LOG_SAVED_PREFIX + path.toStdWString());
  return true;
}

// The port stays open when the worker ends; StopMonitoring releases it. When the listener ends
// because the device has gone, the UI thread is asked to end monitoring as "Останов" does; it
// is not waited for, since that ending waits for this worker.
int veskMonitor::MonitorWorker(veskMonitor* window, int run) {
  Session& session = window->m_session;
  session.SetControlsEnabled(false);
  // On failure the window stays running with the port not opened, until "Останов".
  if (session.OpenPort() != 0) return 0;
  session.Status().SetText(operation_texts::MONITORING);
  SessionClient client(session, &window->m_stopRequested);
  if (client) window->m_rows->SetPort(client->Port().m_name);
  if (client && client->ListenForEvents(*window->m_rows) == 1)
    QMetaObject::invokeMethod(
        window, [window, run] { window->EndMonitoringOnDeviceLoss(run); }, Qt::QueuedConnection);
  return 0;
}
