#pragma once
#include <QRect>
#include <QSize>
#include <string>
#include <utility>
#include <vector>

#include "modem/modem_info.h"
#include "ui/template_dialog.h"

class ModemClient;
class QMenu;
class QTreeWidget;
class veskNetworkMap;
class Session;
class WindowLinks;

// Commands of the table worker.
inline constexpr int TABLE_CMD_READ = 1;
inline constexpr int TABLE_CMD_CLEAR = 2;
inline constexpr int TABLE_CMD_EXCLUDE = 3;

// The modem table window (template 133): the coordinator's router table. Hidden until shown;
// closing hides it and keeps its rows; Enter and Escape do nothing. The window can be made larger than its
// template: the list grows with it (its last column, the status, takes the new width) and the
// buttons keep to the bottom edge.
class veskInfoTableDlg : public TemplateDialog {
 public:
  veskInfoTableDlg(Session& session, WindowLinks& links, QWidget* parent);

  int m_pendingCommand = 0;             // what the next worker run performs
  std::wstring m_selectedSerial;        // router to exclude: column 0 of the chosen row
  Session& m_session;                   // not owned; outlives the window
  WindowLinks& m_links;                 // the other windows, for "Мост"
  QTreeWidget* m_routerList = nullptr;  // control 1041
  // The routers of the rows on screen, row by row: what the network map draws.
  std::vector<RouterEntry> m_shownRouters;
  QMenu* m_contextMenu = nullptr;          // right click: "Карта сети…"
  veskNetworkMap* m_networkMap = nullptr;  // made when first opened

  void DoDataExchange();
  // Swallows Enter and Escape, so that neither closes the window: true for those keys.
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
  // "Карта сети…": the map window of the rows on screen.
  void ShowNetworkMap();
  // A node chosen on the map: its row becomes the one selected row, unless a command runs.
  void SelectRowFromMap(int row);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  // The size the template gave the window, and where it put the list and the buttons.
  QSize m_templateSize;
  std::vector<std::pair<QWidget*, QRect>> m_templateGeometry;

  void ConnectControls();
  // The controls that SetControlsEnabled switches in this window.
  void SetOperationControlsEnabled(bool enable);
  void StartCommand(int command);
  // The map draws the rows anew when they change.
  void UpdateNetworkMap();
};
