#pragma once
#include <string>

#include "ui/template_dialog.h"

class CveskConfigDlg;
class QTreeWidget;

// Commands of the table worker.
inline constexpr int TABLE_CMD_READ = 1;
inline constexpr int TABLE_CMD_CLEAR = 2;
inline constexpr int TABLE_CMD_EXCLUDE = 3;

// The modem table window (template 133): the coordinator's router table. Hidden until shown;
// closing hides it and keeps its rows.
class veskInfoTableDlg : public TemplateDialog {
 public:
  explicit veskInfoTableDlg(CveskConfigDlg* mainWindow);

  int m_pendingCommand = 0;      // what the next worker run performs
  std::wstring m_selectedSerial;  // router to exclude: column 0 of the chosen row
  CveskConfigDlg* m_mainWindow;  // not owned
  QTreeWidget* m_routerList = nullptr;  // control 1041

  void DoDataExchange();
  // Swallows Enter and Escape: true when the event was handled here.
  bool PreTranslateMessage(QEvent* event);
  bool OnInitDialog();

  void RefreshTable();    // "Обновить"
  void ClearTable();      // "Очистить"
  void ExcludeRouter();   // "Исключить"
  void BridgeToRouter();  // "Мост"
  static int TableWorker(CveskConfigDlg* mainWindow);
  // Runs m_pendingCommand with the main window's client; 0 or 1.
  int RunTableCommand();
  // Refills the list from the record's router table (UI thread).
  void FillRouterList(int result);
  void RemoveLastSelectedRow();
  // Index of the selected row with the highest index, or -1.
  int LastSelectedRow() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void ConnectControls();
  void StartCommand(int command);
};
