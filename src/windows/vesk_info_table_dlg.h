#pragma once
#include <string>

#include "ui/template_dialog.h"

class ModemClient;
class QTreeWidget;
class Session;
class WindowLinks;

// Commands of the table worker.
inline constexpr int TABLE_CMD_READ = 1;
inline constexpr int TABLE_CMD_CLEAR = 2;
inline constexpr int TABLE_CMD_EXCLUDE = 3;

// The modem table window (template 133): the coordinator's router table. Hidden until shown;
// closing hides it and keeps its rows.
class veskInfoTableDlg : public TemplateDialog {
 public:
  veskInfoTableDlg(Session& session, WindowLinks& links, QWidget* parent);

  int m_pendingCommand = 0;             // what the next worker run performs
  std::wstring m_selectedSerial;        // router to exclude: column 0 of the chosen row
  Session& m_session;                   // not owned; outlives the window
  WindowLinks& m_links;                 // the other windows, for "Мост"
  QTreeWidget* m_routerList = nullptr;  // control 1041

  void DoDataExchange();
  // Swallows Enter and Escape: true when the event was handled here.
  bool PreTranslateMessage(QEvent* event);
  bool OnInitDialog();

  void RefreshTable();    // "Обновить"
  void ClearTable();      // "Очистить"
  void ExcludeRouter();   // "Исключить"
  void BridgeToRouter();  // "Мост"
  static int TableWorker(veskInfoTableDlg* window);
  // Runs m_pendingCommand with the client of the worker; 0 or 1.
  int RunTableCommand(ModemClient& client);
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
  // The controls that SetControlsEnabled switches in this window.
  void SetOperationControlsEnabled(bool enable);
  void StartCommand(int command);
};
