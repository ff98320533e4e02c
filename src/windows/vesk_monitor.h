#pragma once
#include <atomic>
#include <memory>
#include <mutex>

#include "ui/template_dialog.h"

class CveskConfigDlg;
class QTreeWidget;
class QtEventList;

// The monitor window (template 131): a running log of the modem's start and error events,
// read by a worker that runs the passive listener. Hidden until its button shows it;
// closing hides it, stops monitoring and keeps the rows.
class veskMonitor : public TemplateDialog {
 public:
  explicit veskMonitor(CveskConfigDlg* mainWindow);
  ~veskMonitor() override;

  CveskConfigDlg* m_mainWindow;  // not owned
  int m_monitoring = 0;          // 1 from "Запуск" until monitoring is stopped
  QTreeWidget* m_eventList = nullptr;  // control 1036

  void DoDataExchange();
  // Swallows Enter and Escape: true when the event was handled here.
  bool PreTranslateMessage(QEvent* event);
  bool OnInitDialog();
  void OnSysCommand(int id);

  void StartMonitoring();  // "Запуск"
  void StopMonitoring();   // "Останов", and closing the window while monitoring
  void ClearEvents();      // "Очистить"
  static int MonitorWorker(CveskConfigDlg* mainWindow);

  // 1 when no monitor worker runs; cleared by "Запуск", set by the worker as its last act.
  std::atomic<int> m_workerIdle{1};

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void ConnectControls();
  // Asks the listener to end; repeated while waiting, since the listener sets its flag to 1
  // when it starts.
  void RequestListenerStop();

  std::unique_ptr<QtEventList> m_rows;
  // A stop asked for before the listener started keeps it from starting. The lock orders the
  // worker's making and deleting of the main window's client against the stop request.
  std::atomic<int> m_stopRequested{0};
  std::mutex m_clientLock;
};
