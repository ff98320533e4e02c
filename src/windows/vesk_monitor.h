#pragma once
#include <atomic>
#include <memory>

#include "ui/template_dialog.h"

class QTreeWidget;
class QtEventList;
class Session;
class WindowLinks;

// The monitor window (template 131): a running log of the modem's start and error events,
// read by a worker that runs the passive listener. Hidden until its button shows it;
// closing hides it, stops monitoring and keeps the rows.
class veskMonitor : public TemplateDialog {
 public:
  veskMonitor(Session& session, WindowLinks& links, QWidget* parent);
  ~veskMonitor() override;

  Session& m_session;                  // not owned; outlives the window
  WindowLinks& m_links;                // the other windows, told when this one is closed
  int m_monitoring = 0;                // 1 from "Запуск" until monitoring is stopped
  QTreeWidget* m_eventList = nullptr;  // control 1036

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
  // `run` is the number of the monitoring run it serves.
  static int MonitorWorker(veskMonitor* window, int run);

  // 1 when no monitor worker runs; cleared by "Запуск", set by the worker as its last act.
  std::atomic<int> m_workerIdle{1};

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void ConnectControls();

  std::unique_ptr<QtEventList> m_rows;
  // A stop asked for before the listener started keeps it from starting: the worker makes its
  // client only while this is 0, under the lock that guards the session's current client.
  std::atomic<int> m_stopRequested{0};
  // Number of the monitoring run (UI thread): a new one at "Запуск", and again as monitoring
  // stops, so an ending that a worker queued for a run that has already ended is dropped.
  int m_run = 0;
};
