// The main window's shell: its parts put together, the window menu, closing, keyboard and
// restoring from the task bar.
#include "app/veskconfig_dlg.h"

#include <QAction>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QWindowStateChangeEvent>
#include <cstdio>
#include <cstdlib>

#include "app/about_dlg.h"
#include "app/app_texts.h"
#include "app/connection_panel.h"
#include "app/parameter_form.h"
#include "app/profile_menu.h"
#include "app/rate_search.h"
#include "app/window_shelf.h"
#include "resources/app_icon.h"
#include "resources/resource_ids.h"
#include "resources/string_table.h"
#include "session/session.h"
#include "ui/message_box.h"
#include "ui/physical_key.h"
#include "ui/qt_status_line.h"
#include "ui/run_on_ui.h"

namespace {

constexpr Qt::WindowFlags MAIN_WINDOW_FLAGS = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                              Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                                              Qt::WindowCloseButtonHint;

bool IsEnterOrEscape(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape; }

}  // namespace

CveskConfigDlg::CveskConfigDlg(QWidget* parent)
    : TemplateDialog(IDD_VESKCONFIG_DIALOG, parent, MAIN_WINDOW_FLAGS),
      m_hIcon(AppIcon()),
      // The session: a new, reset record, no port and no client, the status line, and the
      // worker flags at their idle values.
      m_session(std::make_unique<Session>(this, std::make_unique<QtStatusLine>(ItemAs<QLabel>(IDC_STATUS)),
                                          [this] { return ChosenPort(); })),
      m_connection(std::make_unique<ConnectionPanel>(*this)),
      m_form(std::make_unique<ParameterForm>(*this, *m_session)),
      m_shelf(std::make_unique<WindowShelf>(*m_session)),
      m_profiles(std::make_unique<ProfileMenu>(*this, *m_session, *m_form)),
      m_rateSearch(std::make_unique<RateSearch>(*this, *m_session, *m_connection)),
      m_monitorShown(m_shelf->m_monitorShown),
      m_addonsShown(m_shelf->m_addonsShown),
      m_tableShown(m_shelf->m_tableShown),
      m_monitor(m_shelf->m_monitor),
      m_addons(m_shelf->m_addons),
      m_infoTable(m_shelf->m_infoTable),
      m_channelMask(m_form->ChannelMask()),
      m_channelBox(m_form->ChannelBoxes()),
      m_allChannelsBox(m_form->AllChannelsBox()),
      m_portCombo(m_connection->PortList()),
      m_chooseProfileFile(m_profiles->m_chooseFile) {
  m_exitProcess = [](int code) {
    std::fflush(nullptr);
    std::_Exit(code);
  };
  setWindowIcon(m_hIcon);
  OnInitDialog();
  ConnectControls();
}

CveskConfigDlg::~CveskConfigDlg() {
  // Workers are detached and work on this window and the session: they go only after the
  // workers are idle, and the secondary windows before the session they work on.
  m_shelf->StopMonitoring();
  m_session->StopWorkers();
  m_session->ReleasePort();
  m_shelf->DeleteWindows();
}

void CveskConfigDlg::OnInitDialog() {
  // The key filter that sees every key-down of the window before its controls do (not of the
  // secondary windows, made after it).
  installEventFilter(this);
  for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);

  m_systemMenu = new QMenu(this);
  m_profiles->AddEntries(*m_systemMenu);
  m_systemMenu->addSeparator();
  m_rateSearch->AddEntry(*m_systemMenu);
  const QString aboutText = QString::fromWCharArray(LoadResourceString(IDS_ABOUTBOX));
  if (!aboutText.isEmpty()) {
    m_systemMenu->addSeparator();
    QAction* about = m_systemMenu->addAction(aboutText);
    connect(about, &QAction::triggered, this, [this] { OnSysCommand(IDM_ABOUTBOX); });
  }

  m_session->AddSwitchedControls([this](bool enable) {
    SetOperationControlsEnabled(enable);
    // A new operation's status: the hint after a silent modem was the last one's.
    if (!enable) ItemAs<QLabel>(IDC_STATUS)->setToolTip(QString());
    // The window menu's entries that run operations or touch the record, their keys with them.
    m_profiles->UpdateEntries(enable);
    m_rateSearch->UpdateEntry(enable);
  });
  m_shelf->CreateWindows(*this);
  m_connection->Restore();
}

// The notifications of the controls: the operations' buttons here, the rest in the parts.
void CveskConfigDlg::ConnectControls() {
  auto onClick = [this](int id, void (CveskConfigDlg::*handler)()) {
    connect(ItemAs<QPushButton>(id), &QPushButton::clicked, this, [this, handler] { (this->*handler)(); });
  };
  onClick(IDC_READ, &CveskConfigDlg::OnReadClicked);
  onClick(IDC_WRITE, &CveskConfigDlg::OnWriteClicked);
  onClick(IDC_NET_START, &CveskConfigDlg::OnNetStartClicked);
  m_shelf->ConnectButtons(*this);
  m_form->ConnectControls();
  m_connection->ConnectControls();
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

void CveskConfigDlg::RunOnUi(const std::function<void()>& fn) { ::RunOnUi(this, fn); }

// Every key-down of the window and its controls: Enter and Escape are discarded, the PAN ID
// field has its own filter, which decides on the key's place, not on the layout's character.
bool CveskConfigDlg::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const auto* keyEvent = static_cast<QKeyEvent*>(event);
    if (IsEnterOrEscape(keyEvent->key())) return true;
    if (watched == Item(IDC_PAN_ID) && m_form->FilterPanIdKey(PhysicalKey(*keyEvent))) return true;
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
    if ((change->oldState() & Qt::WindowMinimized) && !(windowState() & Qt::WindowMinimized)) m_shelf->OnRestored();
  }
  TemplateDialog::changeEvent(event);
}

void CveskConfigDlg::contextMenuEvent(QContextMenuEvent* event) {
  if (!m_systemMenu->isEmpty()) m_systemMenu->exec(event->globalPos());
}

PortChoice CveskConfigDlg::ChosenPort() { return m_connection->ChosenPort(); }

bool CveskConfigDlg::SaveProfile(const QString& path) { return m_profiles->Save(path); }

bool CveskConfigDlg::LoadProfile(const QString& path) { return m_profiles->Load(path); }

void CveskConfigDlg::FindRate() { m_rateSearch->Start(); }
