// The network window: the network state read with its keep-alive, and the bridge mode.
#include "windows/vesk_addons_dlg.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "core/status_line.h"
#include "modem/modem_client.h"
#include "modem/modem_info.h"
#include "modem/modem_texts.h"
#include "modem/operation_texts.h"
#include "resources/resource_ids.h"
#include "session/port_lease.h"
#include "session/session.h"
#include "ui/message_box.h"
#include "windows/dialog_keys.h"
#include "windows/window_texts.h"

namespace {

// Characters of a serial number in the bridge fields, counted as typed, blanks included.
constexpr int SERIAL_NUMBER_CHARS = 9;
// The BRIDGE result before an answer.
constexpr int BRIDGE_CODE_NONE = 255;

// Controls switched by SetControlsEnabled.
constexpr int SWITCHED_CONTROLS[] = {IDC_BRIDGE_SET, IDC_BRIDGE_END, IDC_NET_READ,
                                     IDC_BRIDGE_SN1, IDC_BRIDGE_SN2, IDC_NET_BLACK_LIST};

// The program's name: its file name without the extension.
QString ApplicationName() { return QCoreApplication::applicationName(); }

// A message box with the single button "ОК", owned by `owner`; returns when it is closed.
void ShowConfirmation(QWidget* owner, const wchar_t* text) {
  ShowMessage(owner, ApplicationName().toStdWString(), text);
}

}  // namespace

veskAddonsDlg::veskAddonsDlg(Session& session, QWidget* parent)
    : TemplateDialog(IDD_ADDONS, parent,
                     Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowCloseButtonHint),
      m_session(session) {
  OnInitDialog();
  ConnectControls();
  // Session::SetControlsEnabled calls this hook, so the session switches this window's buttons,
  // serial fields and black list whenever it switches controls.
  m_session.AddSwitchedControls([this](bool enable) { SetOperationControlsEnabled(enable); });
}

bool veskAddonsDlg::OnInitDialog() {
  installEventFilter(this);
  // Filters the dialog and every child present now, so Enter and Escape are swallowed whichever
  // control has focus.
  for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);
  return true;
}

void veskAddonsDlg::ConnectControls() {
  connect(ItemAs<QPushButton>(IDC_NET_READ), &QPushButton::clicked, this, [this] { StartStateRead(); });
  connect(ItemAs<QPushButton>(IDC_BRIDGE_SET), &QPushButton::clicked, this, [this] { SetBridgeMode(); });
  connect(ItemAs<QPushButton>(IDC_BRIDGE_END), &QPushButton::clicked, this, [this] { EndBridgeMode(); });
}

void veskAddonsDlg::SetOperationControlsEnabled(bool enable) {
  for (int id : SWITCHED_CONTROLS) Item(id)->setEnabled(enable);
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

void veskAddonsDlg::SetFieldText(int id, const std::wstring& text) {
  ItemAs<QLineEdit>(id)->setText(QString::fromStdWString(text));
}

void veskAddonsDlg::SetBridgeCoordinator(const std::wstring& serialNumber) {
  SetFieldText(IDC_BRIDGE_SN1, serialNumber);
}

void veskAddonsDlg::SetBridgeRouter(const std::wstring& serialNumber) { SetFieldText(IDC_BRIDGE_SN2, serialNumber); }

void veskAddonsDlg::StartStateRead() {
  // Controls go off before any running worker is stopped, and the new reader starts only after
  // StopWorkers returns.
  m_session.SetControlsEnabled(false);
  m_session.StopWorkers();
  m_session.StartReader([this] { NetworkReadWorker(this); });
}

// Has the shape of the main window's reading worker, with the network state read.
int veskAddonsDlg::NetworkReadWorker(veskAddonsDlg* window) {
  window->m_session.ReadThenHold([window](ModemClient& client) {
    // Runs on the reader thread with the worker's client. The fields are filled through
    // ShowNetworkState, which hands over to the UI thread, and the result goes back to
    // ReadThenHold.
    const int result = client.ReadNetworkState();
    window->ShowNetworkState(result);
    return result;
  });
  return 0;
}

void veskAddonsDlg::ShowNetworkState(int result) {
  // The result is captured by value; the record is read from the session only when the UI thread
  // runs this.
  m_session.RunOnUi([this, result] {
    const ModemInfo& info = m_session.Info();
    SetFieldText(IDC_NET_CHANNEL, info.m_currentChannel);
    SetFieldText(IDC_NET_STATUS, info.m_networkStatus);
    SetFieldText(IDC_NET_ADDRESS, info.m_networkAddress);
    SetFieldText(IDC_NET_PARENT_ADDRESS, info.m_parentAddress);
    SetFieldText(IDC_NET_PARENT_MAC, info.m_parentMac);
    SetFieldText(IDC_NET_COORDINATOR_MAC, info.m_coordinatorMac);
    SetFieldText(IDC_NET_NEIGHBOURS, info.m_neighbourCount);
    auto* list = ItemAs<QListWidget>(IDC_NET_BLACK_LIST);
    list->clear();
    for (int32_t entry : info.m_blackList)
      list->addItem(QStringLiteral("%1").arg(static_cast<uint32_t>(entry) & 0xFFFF, 4, 16, QLatin1Char('0')));
    // The fields and the list are refreshed whatever the result; the done text needs 0.
    if (result == 0) m_session.Status().SetText(operation_texts::READ_DONE);
  });
}

void veskAddonsDlg::SetBridgeMode() { RunBridge(false); }

void veskAddonsDlg::EndBridgeMode() { RunBridge(true); }

// Runs entirely on the UI thread: the windows take no input until it ends.
void veskAddonsDlg::RunBridge(bool ending) {
  // Workers are stopped first so the lease below can get the port; the controls stay off until the
  // end, whatever the outcome.
  m_session.StopWorkers();
  m_session.SetControlsEnabled(false);
  {
    // The lease is scoped to this block, so the port is given back before the controls are
    // switched on again; without the lease nothing is sent.
    PortLease lease(m_session);
    if (lease.Held()) {
      SessionClient client(m_session);
      // The lengths are counted as the field holds the text (UTF-16), nothing trimmed.
      const QString sn1 = ItemAs<QLineEdit>(IDC_BRIDGE_SN1)->text();
      // Ending never reads the SN2 field: SN1 is sent as both numbers.
      const QString sn2 = ending ? sn1 : ItemAs<QLineEdit>(IDC_BRIDGE_SN2)->text();
      // Each number must be exactly 9 UTF-16 units. An SN1 of 8 characters stops here with
      // BAD_SN1, SN2 is not checked, and nothing goes to the modem.
      if (sn1.size() != SERIAL_NUMBER_CHARS) {
        m_session.Status().SetText(modem_texts::BAD_SN1);
      } else if (sn2.size() != SERIAL_NUMBER_CHARS) {
        m_session.Status().SetText(modem_texts::BAD_SN2);
      } else {
        int code = BRIDGE_CODE_NONE;
        // Nothing is shown here when Bridge returns anything but 0.
        if (client->Bridge(sn1.toStdWString(), sn2.toStdWString(), code) == 0) {
          ShowBridgeResult(code);
          const int confirmed = ending ? BRIDGE_RESULT_OFF : BRIDGE_RESULT_ON;
          // The box is modal and opens while the lease is still held and the controls are off, so
          // the port stays taken until the user closes it.
          if (code == confirmed)
            ShowConfirmation(parentWidget(), ending ? window_texts::BRIDGE_OFF_BOX : window_texts::BRIDGE_ON_BOX);
        }
      }
    }
  }
  // Reached on every path, bad serial numbers and a lease not held included.
  m_session.SetControlsEnabled(true);
}

void veskAddonsDlg::ShowBridgeResult(int code) { m_session.Status().SetText(BridgeResultText(code)); }
