#pragma once
#include <QString>
#include <atomic>
#include <functional>
#include <memory>

#include "ui/template_dialog.h"

class EventTableModel;
class QAction;
class QMenu;
class QTableView;
class QtEventList;
class Session;
class WindowLinks;

// The monitor window (template 131): a running log of the modem's start and error events,
// read by a worker that runs the passive listener. Hidden until its button shows it;
// closing hides it, stops monitoring and keeps the rows. Its context menu saves the log.
class veskMonitor : public TemplateDialog {
 public:
  veskMonitor(Session& session, WindowLinks& links, QWidget* parent);
  ~veskMonitor() override;

  Session& m_session;                 // not owned; outlives the window
  WindowLinks& m_links;               // the other windows, told when this one is closed
  int m_monitoring = 0;               // 1 from "Запуск" until monitoring is stopped
  QTableView* m_eventList = nullptr;  // control 1036, a view of m_eventModel
  EventTableModel* m_eventModel = nullptr;

  // How the log is saved: CSV (UTF-8 with a byte order mark, the columns of the list) or JSON
  // lines (the objects of `veskctl monitor --json`).
  enum class LogFormat { CSV, JSON_LINES };
  QMenu* m_contextMenu = nullptr;
  QAction* m_saveLogAction = nullptr;  // "Сохранить журнал…"
  // Asks for the file the log is saved to and its format; an empty path when the user cancels.
  // Tests put their own answer here.
  std::function<QString(LogFormat* format)> m_chooseLogFile;

  void DoDataExchange();
  // Swallows Enter and Escape: true when the event was handled here.
  bool PreTranslateMessage(QEvent* event);
  bool OnInitDialog();
  void OnSysCommand(int id);

  void StartMonitoring();  // "Запуск"
  void StopMonitoring();   // "Останов", and closing the window while monitoring
  // The worker's listener ended because the port's device had gone: monitoring `run` ends as
  // by "Останов", unless it has already ended (UI thread, queued by the worker).
  void EndMonitoringOnDeviceLoss(int run);
  void ClearEvents();  // "Очистить"
  // "Сохранить журнал…": the rows the list holds, oldest first, written to a new file at `path`
  // (a file there is replaced whole). Success in the status line, failure in a message box.
  bool SaveLog(const QString& path, LogFormat format);
  // `run` is the number of the monitoring run it serves.
  static int MonitorWorker(veskMonitor* window, int run);

  // 1 when no monitor worker runs; cleared by "Запуск", set by the worker as its last act.
  std::atomic<int> m_workerIdle{1};

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  void ConnectControls();
  QString ChooseLogFile(LogFormat* format);
  void OnSaveLog();

  std::unique_ptr<QtEventList> m_rows;
  // A stop asked for before the listener started keeps it from starting: the worker makes its
  // client only while this is 0, under the lock that guards the session's current client.
  std::atomic<int> m_stopRequested{0};
  // Number of the monitoring run (UI thread): a new one at "Запуск", and again as monitoring
  // stops, so an ending that a worker queued for a run that has already ended is dropped.
  int m_run = 0;
};
