// The modem table window: reading, clearing and editing the coordinator's router table on a
// worker thread, and handing a router over to the network window for the bridge mode.
#include "windows/vesk_info_table_dlg.h"

#include <fmt/printf.h>
#include <fmt/xchar.h>

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>
#include <algorithm>
#include <cwchar>
#include <thread>

#include "core/status_line.h"
#include "modem/modem_client.h"
#include "modem/modem_info.h"
#include "modem/operation_texts.h"
#include "resources/resource_ids.h"
#include "session/port_lease.h"
#include "session/session.h"
#include "windows/dialog_keys.h"
#include "windows/list_columns.h"
#include "windows/vesk_network_map.h"
#include "windows/window_links.h"
#include "windows/window_texts.h"

namespace {

// Widths are pixels of the 6-pixel base-unit font, scaled by SetUpColumns. The status column is
// last, so it also takes any width the stretched header gains.
constexpr ListColumn ROUTER_COLUMNS[] = {
    {window_texts::TABLE_COLUMN_SERIAL, 90},  {window_texts::TABLE_COLUMN_ADDRESS, 90},
    {window_texts::TABLE_COLUMN_PARENT, 90},  {window_texts::TABLE_COLUMN_MAC, 140},
    {window_texts::TABLE_COLUMN_STATUS, 250},
};

// Controls switched by SetControlsEnabled.
constexpr int SWITCHED_CONTROLS[] = {IDC_TABLE_REFRESH, IDC_TABLE_EXCLUDE, IDC_TABLE_BRIDGE, IDC_TABLE_CLEAR,
                                     IDC_ROUTER_LIST};

QString Address(int32_t address) {
  // Passed as unsigned, so a negative network address is formatted from its unsigned value rather
  // than with a minus sign.
  return QString::fromStdWString(fmt::sprintf(window_texts::TABLE_ADDRESS_FORMAT, static_cast<unsigned>(address)));
}

}  // namespace

veskInfoTableDlg::veskInfoTableDlg(Session& session, WindowLinks& links, QWidget* parent)
    : TemplateDialog(IDD_INFO_TABLE, parent,
                     Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowCloseButtonHint),
      m_session(session),
      m_links(links) {
  OnInitDialog();
  ConnectControls();
  // Lets the session switch this window's buttons and router list whenever it switches controls;
  // disabling the list is what freezes the selection during a command.
  m_session.AddSwitchedControls([this](bool enable) { SetOperationControlsEnabled(enable); });
}

void veskInfoTableDlg::DoDataExchange() { m_routerList = ItemAs<QTreeWidget>(IDC_ROUTER_LIST); }

bool veskInfoTableDlg::OnInitDialog() {
  // Must come first: everything below uses m_routerList.
  DoDataExchange();
  installEventFilter(this);
  for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);

  SetUpColumns(m_routerList, ROUTER_COLUMNS, BaseUnitX());
  m_routerList->header()->setStretchLastSection(true);

  // Never smaller than the template, larger as the user likes (resizeEvent moves the controls).
  m_templateSize = size();
  for (int id : {IDC_ROUTER_LIST, IDC_TABLE_CLEAR, IDC_TABLE_BRIDGE, IDC_TABLE_EXCLUDE, IDC_TABLE_REFRESH})
    m_templateGeometry.emplace_back(Item(id), Item(id)->geometry());
  setMinimumSize(m_templateSize);
  setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);

  m_contextMenu = new QMenu(this);
  QAction* map = m_contextMenu->addAction(QString::fromWCharArray(window_texts::TABLE_MENU_MAP));
  connect(map, &QAction::triggered, this, [this] { ShowNetworkMap(); });
  return true;
}

void veskInfoTableDlg::ConnectControls() {
  connect(ItemAs<QPushButton>(IDC_TABLE_REFRESH), &QPushButton::clicked, this, [this] { RefreshTable(); });
  connect(ItemAs<QPushButton>(IDC_TABLE_CLEAR), &QPushButton::clicked, this, [this] { ClearTable(); });
  connect(ItemAs<QPushButton>(IDC_TABLE_EXCLUDE), &QPushButton::clicked, this, [this] { ExcludeRouter(); });
  connect(ItemAs<QPushButton>(IDC_TABLE_BRIDGE), &QPushButton::clicked, this, [this] { BridgeToRouter(); });
}

void veskInfoTableDlg::SetOperationControlsEnabled(bool enable) {
  for (int id : SWITCHED_CONTROLS) Item(id)->setEnabled(enable);
}

bool veskInfoTableDlg::PreTranslateMessage(QEvent* event) { return IsEnterOrEscapeKeyDown(event); }

bool veskInfoTableDlg::eventFilter(QObject* watched, QEvent* event) {
  if (PreTranslateMessage(event)) return true;
  return TemplateDialog::eventFilter(watched, event);
}

void veskInfoTableDlg::keyPressEvent(QKeyEvent* event) {
  if (PreTranslateMessage(event)) {
    event->accept();
    return;
  }
  TemplateDialog::keyPressEvent(event);
}

void veskInfoTableDlg::contextMenuEvent(QContextMenuEvent* event) { m_contextMenu->exec(event->globalPos()); }

// The list takes the room the window gained; the buttons move down with the bottom edge, "Очистить"
// stays at the left, the other three keep to the right.
void veskInfoTableDlg::resizeEvent(QResizeEvent* event) {
  TemplateDialog::resizeEvent(event);
  // Growth over the template, never negative. A 600 by 400 template stretched to 700 by 450 gives
  // dx 100 and dy 50: the list gains 100 by 50, Очистить moves down 50, and the other buttons move
  // right 100 and down 50.
  const int dx = std::max(0, width() - m_templateSize.width());
  const int dy = std::max(0, height() - m_templateSize.height());
  // Empty until OnInitDialog has saved the geometry, so an earlier resize moves nothing.
  for (const auto& [widget, rect] : m_templateGeometry) {
    if (widget == m_routerList)
      widget->setGeometry(rect.adjusted(0, 0, dx, dy));
    else
      widget->setGeometry(rect.translated(widget == Item(IDC_TABLE_CLEAR) ? 0 : dx, dy));
  }
}

void veskInfoTableDlg::ShowNetworkMap() {
  // Made once, as a child of this window, and given the current rows; later changes reach it
  // through UpdateNetworkMap.
  if (!m_networkMap) {
    m_networkMap = new veskNetworkMap(this);
    m_networkMap->OnRowSelected([this](int row) { SelectRowFromMap(row); });
    m_networkMap->ShowRouters(m_shownRouters);
  }
  m_networkMap->show();
  m_networkMap->raise();
  m_networkMap->activateWindow();
}

void veskInfoTableDlg::UpdateNetworkMap() {
  if (m_networkMap) m_networkMap->ShowRouters(m_shownRouters);
}

// While a command runs the list is disabled and its selection must not change: "Исключить"
// removes the row selected at its end.
void veskInfoTableDlg::SelectRowFromMap(int row) {
  // Out-of-range rows are ignored, as is any choice made while the list is disabled.
  if (!m_routerList->isEnabled() || row < 0 || row >= m_routerList->topLevelItemCount()) return;
  QTreeWidgetItem* item = m_routerList->topLevelItem(row);
  m_routerList->setCurrentItem(item, 0, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  m_routerList->scrollToItem(item);
}

int veskInfoTableDlg::LastSelectedRow() const {
  int last = -1;
  // Highest index among the selected rows: with rows 2 and 5 selected the result is 5.
  for (const QModelIndex& index : m_routerList->selectionModel()->selectedRows())
    if (index.row() > last) last = index.row();
  return last;
}

// The table worker marks itself with the reading worker's flags, so that a later StopWorkers
// waits for it.
void veskInfoTableDlg::StartCommand(int command) {
  // The command number is stored after the old worker has stopped and before the new one starts,
  // so each worker reads the command it was started for.
  m_session.SetControlsEnabled(false);
  m_session.StopWorkers();
  m_pendingCommand = command;
  m_session.StartReader([this] { TableWorker(this); });
}

void veskInfoTableDlg::RefreshTable() { StartCommand(TABLE_CMD_READ); }

void veskInfoTableDlg::ClearTable() { StartCommand(TABLE_CMD_CLEAR); }

void veskInfoTableDlg::ExcludeRouter() {
  const int row = LastSelectedRow();
  if (row < 0) return;
  // The serial is copied on the UI thread, since the worker reads only m_selectedSerial, never the
  // list.
  m_selectedSerial = m_routerList->topLevelItem(row)->text(0).toStdWString();
  StartCommand(TABLE_CMD_EXCLUDE);
}

void veskInfoTableDlg::BridgeToRouter() {
  const int row = LastSelectedRow();
  if (row < 0) return;
  // Only column 0, the serial number, goes to the network window; nothing is sent to the modem.
  m_links.HandRouterToNetworkWindow(m_routerList->topLevelItem(row)->text(0));
}

// Never looks at m_readerRun: a stop request waits for the whole command.
int veskInfoTableDlg::TableWorker(veskInfoTableDlg* window) {
  Session& session = window->m_session;
  PortLease lease(session);
  // Without the port no command runs, yet the controls still come back on.
  if (!lease.Held()) {
    session.SetControlsEnabled(true);
    return 0;
  }
  {
    // The client lives only in this block, so it is gone before the controls come back on.
    SessionClient client(session);
    window->RunTableCommand(*client);
  }
  session.SetControlsEnabled(true);
  return 0;
}

int veskInfoTableDlg::RunTableCommand(ModemClient& client) {
  // An unknown command leaves the result at 1.
  int result = 1;
  switch (m_pendingCommand) {
    case TABLE_CMD_READ:
      result = client.ReadInfoTable();
      // The list is refilled even after a failed read, from whatever the record holds.
      m_session.RunOnUi([this, result] { FillRouterList(result); });
      break;
    // The list is not touched: its rows stay until the next read.
    case TABLE_CMD_CLEAR: result = client.ClearInfoTable(); break;
    case TABLE_CMD_EXCLUDE:
      result = client.LeaveNet(m_selectedSerial);
      // Only a successful exclusion removes a row, the one selected when the UI thread runs this.
      // The list is disabled while the command runs, so that is still the row whose serial was
      // sent.
      if (result == 0) m_session.RunOnUi([this] { RemoveLastSelectedRow(); });
      break;
    default: break;
  }
  return result;
}

void veskInfoTableDlg::FillRouterList(int result) {
  m_routerList->clear();
  for (const RouterEntry& entry : m_session.Info().m_routerTable) {
    auto* row = new QTreeWidgetItem(m_routerList);
    row->setText(0, QString::fromStdWString(entry.m_serialNumber));
    row->setText(1, Address(entry.m_networkAddress));
    row->setText(2, Address(entry.m_parentAddress));
    row->setText(3, QString::fromStdWString(entry.m_macAddress));
    row->setText(4, QString::fromStdWString(entry.m_status));
  }
  // The copy keeps the map's routers in the same order as the rows.
  m_shownRouters = m_session.Info().m_routerTable;
  UpdateNetworkMap();
  if (result == 0) m_session.Status().SetText(operation_texts::READ_DONE);
}

void veskInfoTableDlg::RemoveLastSelectedRow() {
  const int row = LastSelectedRow();
  if (row < 0) return;
  delete m_routerList->takeTopLevelItem(row);
  // The shown copy is cut only where it has this row, so a list longer than the copy does not
  // index past it.
  if (static_cast<size_t>(row) < m_shownRouters.size())
    m_shownRouters.erase(m_shownRouters.begin() + static_cast<ptrdiff_t>(row));
  UpdateNetworkMap();
}
