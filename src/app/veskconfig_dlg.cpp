// The main window's shell: initialisation, data exchange, notifications, window menu,
// closing, keyboard and restoring from the task bar.
#include "app/veskconfig_dlg.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QWindowStateChangeEvent>
#include <cstdio>
#include <cstdlib>

#include "app/about_dlg.h"
#include "app/app_texts.h"
#include "resources/app_icon.h"
#include "resources/resource_ids.h"
#include "resources/string_table.h"
#include "session/session.h"
#include "settings/registry.h"
#include "ui/drop_down_list.h"
#include "ui/message_box.h"
#include "ui/physical_key.h"
#include "ui/qt_status_line.h"
#include "ui/run_on_ui.h"
#include "windows/vesk_addons_dlg.h"
#include "windows/vesk_info_table_dlg.h"
#include "windows/vesk_monitor.h"

namespace {

constexpr Qt::WindowFlags MAIN_WINDOW_FLAGS = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                              Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                                              Qt::WindowCloseButtonHint;

bool IsEnterOrEscape(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape; }

}  // namespace

CveskConfigDlg::CveskConfigDlg(QWidget* parent)
    : TemplateDialog(IDD_VESKCONFIG_DIALOG, parent, MAIN_WINDOW_FLAGS), m_hIcon(AppIcon()) {
  m_exitProcess = [](int code) {
    std::fflush(nullptr);
    std::_Exit(code);
  };
  m_chooseProfileFile = [this](bool forSaving) { return ChooseProfileFile(forSaving); };
  setWindowIcon(m_hIcon);
  OnInitDialog();
  ConnectControls();
}

CveskConfigDlg::~CveskConfigDlg() {
  // Workers are detached and work on this window and the session: they go only after the
  // workers are idle, and the secondary windows before the session they work on.
  if (m_monitor && m_monitor->m_monitoring == 1) m_monitor->StopMonitoring();
  m_session->StopWorkers();
  m_session->ReleasePort();
  delete m_infoTable;
  delete m_addons;
  delete m_monitor;
}

void CveskConfigDlg::DoDataExchange() {
  for (int k = 1; k <= CHANNEL_COUNT; ++k) m_channelBox[k - 1] = ItemAs<QCheckBox>(ChannelBoxId(k));
  m_allChannelsBox = ItemAs<QCheckBox>(IDC_ALL_CHANNELS);
  m_portCombo = ItemAs<QComboBox>(IDC_COM_PORT);
}

bool CveskConfigDlg::OnInitDialog() {
  // The dialog's own initialisation: the controls, their binding and the key filter that
  // sees every key-down of the window before its controls do.
  DoDataExchange();
  installEventFilter(this);
  for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);

  m_systemMenu = new QMenu(this);
  m_saveProfileAction = m_systemMenu->addAction(QString::fromWCharArray(app_texts::MENU_SAVE_PROFILE));
  connect(m_saveProfileAction, &QAction::triggered, this, [this] { OnSaveProfile(); });
  m_loadProfileAction = m_systemMenu->addAction(QString::fromWCharArray(app_texts::MENU_LOAD_PROFILE));
  connect(m_loadProfileAction, &QAction::triggered, this, [this] { OnLoadProfile(); });
  connect(m_systemMenu, &QMenu::aboutToShow, this, [this] { UpdateMenuEntries(); });
  const QString aboutText = QString::fromWCharArray(LoadResourceString(IDS_ABOUTBOX));
  if (!aboutText.isEmpty()) {
    m_systemMenu->addSeparator();
    QAction* about = m_systemMenu->addAction(aboutText);
    connect(about, &QAction::triggered, this, [this] { OnSysCommand(IDM_ABOUTBOX); });
  }

  m_monitorShown = 0;
  m_addonsShown = 0;
  m_tableShown = 0;

  // The session: a new, reset record, no port and no client, the status line (control 1035),
  // and the worker flags at their idle values.
  m_session = std::make_unique<Session>(this, std::make_unique<QtStatusLine>(ItemAs<QLabel>(IDC_STATUS)),
                                        [this] { return ChosenPort(); });
  m_session->AddSwitchedControls([this](bool enable) { SetOperationControlsEnabled(enable); });

  m_monitor = new veskMonitor(*m_session, *this, this);
  m_addons = new veskAddonsDlg(*m_session, this);
  m_infoTable = new veskInfoTableDlg(*m_session, *this, this);

  RestoreConnectionSettings();
  return true;
}

// The notifications of the controls, in one place. Check boxes answer clicks and combo boxes
// the user's choice (`activated`): selections the program makes raise no handler. The two
// edit fields answer every text change, the program's too.
void CveskConfigDlg::ConnectControls() {
  auto onClick = [this](int id, void (CveskConfigDlg::*handler)()) {
    connect(ItemAs<QPushButton>(id), &QPushButton::clicked, this, [this, handler] { (this->*handler)(); });
  };
  onClick(IDC_READ, &CveskConfigDlg::OnReadClicked);
  onClick(IDC_WRITE, &CveskConfigDlg::OnWriteClicked);
  onClick(IDC_NET_START, &CveskConfigDlg::OnNetStartClicked);
  onClick(IDC_MONITOR, &CveskConfigDlg::OnMonitorClicked);
  onClick(IDC_ADDONS, &CveskConfigDlg::OnAddonsClicked);
  onClick(IDC_INFO_TABLE, &CveskConfigDlg::OnInfoTableClicked);

  for (int k = 1; k <= CHANNEL_COUNT; ++k)
    connect(m_channelBox[k - 1], &QCheckBox::clicked, this, [this, k] { OnChannelBoxClicked(k); });
  connect(m_allChannelsBox, &QCheckBox::clicked, this, [this] { OnAllChannelsClicked(); });

  for (int id : {IDC_MODEM_BAUD, IDC_MODEM_PARITY, IDC_MODEM_STOP_BITS, IDC_MODEM_DATA_BITS})
    connect(ItemAs<QComboBox>(id), &QComboBox::activated, this, [this, id] { OnModemInterfaceSelected(id); });
  connect(ItemAs<QLineEdit>(IDC_MODEM_TIMEOUT), &QLineEdit::textChanged, this, [this] { OnTimeoutChanged(); });
  connect(ItemAs<QLineEdit>(IDC_PAN_ID), &QLineEdit::textChanged, this, [this] { OnPanIdChanged(); });

  for (int id : {IDC_COM_BAUD, IDC_COM_PARITY, IDC_COM_STOP_BITS, IDC_COM_DATA_BITS})
    connect(ItemAs<QComboBox>(id), &QComboBox::activated, this, [this, id] { StoreConnectionChoice(id); });
  connect(m_portCombo, &QComboBox::activated, this, [this](int index) { OnPortActivated(index); });
  connect(m_portCombo, &QComboBox::currentIndexChanged, this, [this] { NotePortChoice(); });
  // DropDownList has no meta-object of its own: a plain cast.
  dynamic_cast<DropDownList&>(*Item(IDC_COM_PORT)).SetOnDropDown([this] { RefreshPortList(); });
}

void CveskConfigDlg::OnSysCommand(int id) {
  if ((id & 0xFFF0) == IDM_ABOUTBOX) {
    CAboutDlg about(this);
    about.exec();
    return;
  }
  if (id == SC_CLOSE) {
    if (!AskYesNo(this, app_texts::CLOSE_CAPTION, app_texts::CLOSE_QUESTION)) return;
    m_session->ClosePortForExit();
    m_exitProcess(0);
  }
}

void CveskConfigDlg::OnRestored() {
  if (m_monitorShown == 1) m_monitor->showNormal();
  if (m_addonsShown == 1) m_addons->showNormal();
  if (m_tableShown == 1) m_infoTable->showNormal();
}

void CveskConfigDlg::OnMonitorClicked() {
  m_monitorShown = 1;
  m_monitor->showNormal();
}

void CveskConfigDlg::OnAddonsClicked() {
  m_addonsShown = 1;
  m_addons->showNormal();
}

void CveskConfigDlg::OnInfoTableClicked() {
  m_tableShown = 1;
  m_infoTable->showNormal();
}

void CveskConfigDlg::HandRouterToNetworkWindow(const QString& serialNumber) {
  m_addons->SetBridgeRouter(serialNumber.toStdWString());
  m_tableShown = 0;
  m_infoTable->hide();
  m_addonsShown = 1;
  m_addons->showNormal();
}

void CveskConfigDlg::MonitorClosed() { m_monitorShown = 0; }

void CveskConfigDlg::RunOnUi(const std::function<void()>& fn) { ::RunOnUi(this, fn); }

// Every key-down of the window and its controls: Enter and Escape are discarded, the PAN ID
// field has its own filter, which decides on the key's place, not on the layout's character.
bool CveskConfigDlg::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const auto* keyEvent = static_cast<QKeyEvent*>(event);
    if (IsEnterOrEscape(keyEvent->key())) return true;
    if (watched == Item(IDC_PAN_ID) && FilterPanIdKey(PhysicalKey(*keyEvent))) return true;
  }
  return TemplateDialog::eventFilter(watched, event);
}

void CveskConfigDlg::keyPressEvent(QKeyEvent* event) {
  if (IsEnterOrEscape(event->key())) {
    event->accept();
    return;
  }
  TemplateDialog::keyPressEvent(event);
}

void CveskConfigDlg::closeEvent(QCloseEvent* event) {
  event->ignore();
  OnSysCommand(SC_CLOSE);
}

void CveskConfigDlg::changeEvent(QEvent* event) {
  if (event->type() == QEvent::WindowStateChange) {
    const auto* change = static_cast<QWindowStateChangeEvent*>(event);
    if ((change->oldState() & Qt::WindowMinimized) && !(windowState() & Qt::WindowMinimized)) OnRestored();
  }
  TemplateDialog::changeEvent(event);
}

void CveskConfigDlg::contextMenuEvent(QContextMenuEvent* event) {
  if (!m_systemMenu->isEmpty()) m_systemMenu->exec(event->globalPos());
}
