// The network window: the network state read with its keep-alive, and the bridge mode.
#include "windows/vesk_addons_dlg.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <thread>

#include "app/veskconfig_dlg.h"
#include "core/status_line.h"
#include "modem/modem_client.h"
#include "modem/modem_texts.h"
#include "modem/operation_texts.h"
#include "resources/resource_ids.h"
#include "serial/serial_port.h"
#include "windows/dialog_keys.h"
#include "windows/keep_alive.h"
#include "windows/window_texts.h"

namespace {

// Characters of a serial number in the bridge fields, counted as typed, blanks included.
constexpr int SERIAL_NUMBER_CHARS = 9;
// The BRIDGE result before an answer.
constexpr int BRIDGE_CODE_NONE = 255;

// The program's name: its file name without the extension.
QString ApplicationName() { return QCoreApplication::applicationName(); }

// A message box with a single OK button, owned by `owner`; returns when it is closed.
void ShowConfirmation(QWidget* owner, const wchar_t* text) {
  QMessageBox box(QMessageBox::NoIcon, ApplicationName(), QString::fromWCharArray(text), QMessageBox::Ok, owner);
  box.exec();
}

}  // namespace

veskAddonsDlg::veskAddonsDlg(CveskConfigDlg* mainWindow)
    : TemplateDialog(IDD_ADDONS, mainWindow,
                     Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowCloseButtonHint),
      m_mainWindow(mainWindow) {
  OnInitDialog();
  ConnectControls();
}

bool veskAddonsDlg::OnInitDialog() {
  installEventFilter(this);
  for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);
  return true;
}

void veskAddonsDlg::ConnectControls() {
  connect(ItemAs<QPushButton>(IDC_NET_READ), &QPushButton::clicked, this, [this] { StartStateRead(); });
  connect(ItemAs<QPushButton>(IDC_BRIDGE_SET), &QPushButton::clicked, this, [this] { SetBridgeMode(); });
  connect(ItemAs<QPushButton>(IDC_BRIDGE_END), &QPushButton::clicked, this, [this] { EndBridgeMode(); });
}

bool veskAddonsDlg::PreTranslateMessage(QEvent* event) { return IsEnterOrEscapeKeyDown(event); }

bool veskAddonsDlg::eventFilter(QObject* watched, QEvent* event) {
  if (PreTranslateMessage(event)) return true;
  return TemplateDialog::eventFilter(watched, event);
}

void veskAddonsDlg::keyPressEvent(QKeyEvent* event) {
  if (PreTranslateMessage(event)) {
    event->accept();
    return;
  }
  TemplateDialog::keyPressEvent(event);
}

std::wstring veskAddonsDlg::FieldText(int id) const { return ItemAs<QLineEdit>(id)->text().toStdWString(); }

// The reading worker is marked running and busy before its thread starts, so that a stop
// request made at any time after the button was pressed is seen and waited for.
void veskAddonsDlg::StartStateRead() {
  CveskConfigDlg* main = m_mainWindow;
  main->SetControlsEnabled(false);
  main->StopWorkers();
  main->m_readerRun = 1;
  main->m_readerIdle = 0;
  std::thread(NetworkReadWorker, main).detach();
}

// Has the shape of the main window's reading worker, with the network state read; its flags
// were set by StartStateRead.
int veskAddonsDlg::NetworkReadWorker(CveskConfigDlg* main) {
  if (main->OpenPort() != 0) {
    main->SetControlsEnabled(true);
    main->m_readerIdle = 1;
    return 0;
  }
  int result = 1;
  main->m_client = std::make_unique<ModemClient>(main->m_port.get(), main->m_info.get(), main->m_status, main->m_clock);
  result = main->m_client->ReadNetworkState();
  main->ShowNetworkState(result);
  main->m_client.reset();
  main->SetControlsEnabled(true);
  if (result == 0 && main->m_readerRun == 1) HoldLineWithKeepAlive(main);
  main->ReleasePort();
  main->m_readerIdle = 1;
  return 0;
}

void veskAddonsDlg::SetBridgeMode() { RunBridge(false); }

void veskAddonsDlg::EndBridgeMode() { RunBridge(true); }

// Runs entirely on the UI thread: the windows take no input until it ends.
void veskAddonsDlg::RunBridge(bool ending) {
  CveskConfigDlg* main = m_mainWindow;
  main->StopWorkers();
  main->SetControlsEnabled(false);
  if (main->OpenPort() == 0) {
    main->m_client = std::make_unique<ModemClient>(main->m_port.get(), main->m_info.get(), main->m_status, main->m_clock);
    // The lengths are counted as the field holds the text (UTF-16), nothing trimmed.
    const QString sn1 = ItemAs<QLineEdit>(IDC_BRIDGE_SN1)->text();
    const QString sn2 = ending ? sn1 : ItemAs<QLineEdit>(IDC_BRIDGE_SN2)->text();
    if (sn1.size() != SERIAL_NUMBER_CHARS) {
      main->m_status->SetText(modem_texts::BAD_SN1);
    } else if (sn2.size() != SERIAL_NUMBER_CHARS) {
      main->m_status->SetText(modem_texts::BAD_SN2);
    } else {
      int code = BRIDGE_CODE_NONE;
      if (main->m_client->Bridge(sn1.toStdWString(), sn2.toStdWString(), code) == 0) {
        ShowBridgeResult(code);
        const int confirmed = ending ? BRIDGE_RESULT_OFF : BRIDGE_RESULT_ON;
        if (code == confirmed)
          ShowConfirmation(main, ending ? window_texts::BRIDGE_OFF_BOX : window_texts::BRIDGE_ON_BOX);
      }
    }
    main->m_client.reset();
    main->ReleasePort();
  }
  main->SetControlsEnabled(true);
}

void veskAddonsDlg::ShowBridgeResult(int code) {
  m_mainWindow->m_status->SetText(BridgeResultText(code));
}
