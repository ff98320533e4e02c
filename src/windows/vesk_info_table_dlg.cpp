// The modem table window: reading, clearing and editing the coordinator's router table on a
// worker thread, and handing a router over to the network window for the bridge mode.
#include "windows/vesk_info_table_dlg.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <cwchar>
#include <thread>

#include "app/app_texts.h"
#include "app/veskconfig_dlg.h"
#include "core/status_line.h"
#include "modem/modem_client.h"
#include "modem/modem_info.h"
#include "modem/operation_texts.h"
#include "resources/resource_ids.h"
#include "serial/serial_port.h"
#include "windows/dialog_keys.h"
#include "windows/list_columns.h"
#include "windows/vesk_addons_dlg.h"
#include "windows/window_texts.h"

namespace {

constexpr ListColumn ROUTER_COLUMNS[] = {
    {window_texts::TABLE_COLUMN_SERIAL, 90}, {window_texts::TABLE_COLUMN_ADDRESS, 90},
    {window_texts::TABLE_COLUMN_PARENT, 90}, {window_texts::TABLE_COLUMN_MAC, 140},
    {window_texts::TABLE_COLUMN_STATUS, 250},
};

QString Address(int32_t address) {
  wchar_t text[16];
  std::swprintf(text, 16, window_texts::TABLE_ADDRESS_FORMAT, static_cast<unsigned>(address));
  return QString::fromWCharArray(text);
}

}  // namespace

veskInfoTableDlg::veskInfoTableDlg(CveskConfigDlg* mainWindow)
    : TemplateDialog(IDD_INFO_TABLE, mainWindow,
                     Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowCloseButtonHint),
      m_mainWindow(mainWindow) {
  OnInitDialog();
  ConnectControls();
}

void veskInfoTableDlg::DoDataExchange() { m_routerList = ItemAs<QTreeWidget>(IDC_ROUTER_LIST); }

bool veskInfoTableDlg::OnInitDialog() {
  DoDataExchange();
  installEventFilter(this);
  for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);

  SetUpColumns(m_routerList, ROUTER_COLUMNS, BaseUnitX());
  return true;
}

void veskInfoTableDlg::ConnectControls() {
  connect(ItemAs<QPushButton>(IDC_TABLE_REFRESH), &QPushButton::clicked, this, [this] { RefreshTable(); });
  connect(ItemAs<QPushButton>(IDC_TABLE_CLEAR), &QPushButton::clicked, this, [this] { ClearTable(); });
  connect(ItemAs<QPushButton>(IDC_TABLE_EXCLUDE), &QPushButton::clicked, this, [this] { ExcludeRouter(); });
  connect(ItemAs<QPushButton>(IDC_TABLE_BRIDGE), &QPushButton::clicked, this, [this] { BridgeToRouter(); });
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

int veskInfoTableDlg::LastSelectedRow() const {
  int last = -1;
  for (const QModelIndex& index : m_routerList->selectionModel()->selectedRows())
    if (index.row() > last) last = index.row();
  return last;
}

// The table worker marks itself with the reading worker's flags before its thread starts,
// so that a later StopWorkers waits for it.
void veskInfoTableDlg::StartCommand(int command) {
  CveskConfigDlg* main = m_mainWindow;
  main->SetControlsEnabled(false);
  main->StopWorkers();
  m_pendingCommand = command;
  main->m_readerRun = 1;
  main->m_readerIdle = 0;
  std::thread(TableWorker, main).detach();
}

void veskInfoTableDlg::RefreshTable() { StartCommand(TABLE_CMD_READ); }

void veskInfoTableDlg::ClearTable() { StartCommand(TABLE_CMD_CLEAR); }

void veskInfoTableDlg::ExcludeRouter() {
  const int row = LastSelectedRow();
  if (row < 0) return;
  m_selectedSerial = m_routerList->topLevelItem(row)->text(0).toStdWString();
  StartCommand(TABLE_CMD_EXCLUDE);
}

void veskInfoTableDlg::BridgeToRouter() {
  const int row = LastSelectedRow();
  if (row < 0) return;
  CveskConfigDlg* main = m_mainWindow;
  main->m_addons->ItemAs<QLineEdit>(IDC_BRIDGE_SN2)->setText(m_routerList->topLevelItem(row)->text(0));
  main->m_tableShown = 0;
  hide();
  main->m_addonsShown = 1;
  main->m_addons->showNormal();
}

// Never looks at m_readerRun: a stop request waits for the whole command.
int veskInfoTableDlg::TableWorker(CveskConfigDlg* main) {
  if (main->OpenPort() != 0) {
    main->SetControlsEnabled(true);
    main->m_readerIdle = 1;
    return 0;
  }
  main->m_client = std::make_unique<ModemClient>(main->m_port.get(), main->m_info.get(), main->m_status, main->m_clock);
  main->m_infoTable->RunTableCommand();
  main->m_client.reset();
  main->SetControlsEnabled(true);
  main->ReleasePort();
  main->m_readerIdle = 1;
  return 0;
}

int veskInfoTableDlg::RunTableCommand() {
  ModemClient& client = *m_mainWindow->m_client;
  int result = 1;
  switch (m_pendingCommand) {
    case TABLE_CMD_READ:
      result = client.ReadInfoTable();
      m_mainWindow->RunOnUi([this, result] { FillRouterList(result); });
      break;
    case TABLE_CMD_CLEAR:
      result = client.ClearInfoTable();
      break;
    case TABLE_CMD_EXCLUDE:
      result = client.LeaveNet(m_selectedSerial);
      if (result == 0) m_mainWindow->RunOnUi([this] { RemoveLastSelectedRow(); });
      break;
    default:
      break;
  }
  return result;
}

void veskInfoTableDlg::FillRouterList(int result) {
  m_routerList->clear();
  for (const RouterEntry& entry : m_mainWindow->m_info->m_routerTable) {
    auto* row = new QTreeWidgetItem(m_routerList);
    row->setText(0, QString::fromStdWString(entry.m_serialNumber));
    row->setText(1, Address(entry.m_networkAddress));
    row->setText(2, Address(entry.m_parentAddress));
    row->setText(3, QString::fromStdWString(entry.m_macAddress));
    row->setText(4, QString::fromStdWString(entry.m_status));
  }
  if (result == 0) m_mainWindow->m_status->SetText(operation_texts::READ_DONE);
}

void veskInfoTableDlg::RemoveLastSelectedRow() {
  const int row = LastSelectedRow();
  if (row >= 0) delete m_routerList->takeTopLevelItem(row);
}
