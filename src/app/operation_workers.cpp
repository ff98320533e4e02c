// The main window's operations on the modem: the reading and writing workers, network start,
// what each shows, and the main window's part of the control states.
#include <QCheckBox>
#include <QLabel>

#include "app/app_texts.h"
#include "app/parameter_form.h"
#include "app/rate_search.h"
#include "app/veskconfig_dlg.h"
#include "app/window_shelf.h"
#include "core/status_line.h"
#include "modem/modem_client.h"
#include "modem/modem_info.h"
#include "modem/operation_texts.h"
#include "profile/write_plan.h"
#include "resources/resource_ids.h"
#include "session/port_lease.h"
#include "session/session.h"
#include "ui/message_box.h"
#include "windows/vesk_addons_dlg.h"

namespace {

// Pause after NET START before its result is shown, ms.
constexpr int NET_START_PAUSE_MS = 100;

// Controls of the main window switched by SetControlsEnabled, besides the channel boxes.
constexpr int BUTTONS_SWITCHED[] = {IDC_READ, IDC_WRITE, IDC_MONITOR, IDC_NET_START, IDC_ADDONS, IDC_INFO_TABLE};
constexpr int FIELDS_SWITCHED[] = {
    IDC_ALL_CHANNELS, IDC_COM_PORT,     IDC_COM_BAUD,        IDC_COM_PARITY,      IDC_COM_DATA_BITS, IDC_COM_STOP_BITS,
    IDC_MODEM_BAUD,   IDC_MODEM_PARITY, IDC_MODEM_DATA_BITS, IDC_MODEM_STOP_BITS, IDC_PAN_ID,        IDC_MODEM_TIMEOUT,
};

}  // namespace

void CveskConfigDlg::SetOperationControlsEnabled(bool enable) {
  for (int id : BUTTONS_SWITCHED) Item(id)->setEnabled(enable);
  for (QCheckBox* box : m_form->ChannelBoxes()) box->setEnabled(enable);
  for (int id : FIELDS_SWITCHED) Item(id)->setEnabled(enable);
}

void CveskConfigDlg::ShowDeviceInfo(int result) {
  RunOnUi([this, result] {
    const ModemInfo& info = m_session->Info();
    m_form->ShowDevice(info);
    if (m_shelf->m_addons && info.m_deviceMode == DeviceMode::COORDINATOR)
      m_shelf->m_addons->SetBridgeCoordinator(info.m_serialNumber);
    if (result == 0) m_session->Status().SetText(operation_texts::READ_DONE);
  });
}

void CveskConfigDlg::ShowWriteResult(int result) {
  RunOnUi([this, result] {
    if (result == 0) m_session->Status().SetText(operation_texts::WRITE_DONE);
    if (PortSettingsDiffer() != 1) return;
    if (!AskYesNo(this, app_texts::PORT_SETTINGS_CAPTION, app_texts::PORT_SETTINGS_QUESTION)) return;
    m_form->CopyInterfaceToConnection();
  });
}

// The status line keeps the operation's own failure text; the hint is its tooltip until the
// next operation starts.
void CveskConfigDlg::ShowSilentModemHint(const LineSettings& line) {
  RunOnUi([this, line] {
    ItemAs<QLabel>(IDC_STATUS)
        ->setToolTip(QString::fromStdWString(app_texts::SILENT_MODEM_HINT_PREFIX + LineSettingsShortText(line) +
                                             app_texts::SILENT_MODEM_HINT_SUFFIX));
  });
}

int CveskConfigDlg::PortSettingsDiffer() { return m_form->PortSettingsDiffer(); }

void CveskConfigDlg::ShowNetStartResult(int result) {
  RunOnUi([this, result] {
    m_form->ShowEvents(m_session->Info());
    if (result == 0) m_session->Status().SetText(operation_texts::COMMAND_DONE);
  });
}

void CveskConfigDlg::OnReadClicked() {
  m_session->SetControlsEnabled(false);
  m_session->StopWorkers();
  m_session->StartReader([this] { ReadWorker(this); });
}

int CveskConfigDlg::ReadWorker(CveskConfigDlg* dlg) {
  dlg->m_session->ReadThenHold([dlg](ModemClient& client) {
    const int result = client.ReadDeviceInfo();
    dlg->ShowDeviceInfo(result);
    if (result != 0 && client.LastFailure().kind == FailureKind::TIMEOUT)
      dlg->ShowSilentModemHint(client.Port().GetLineSettings());
    return result;
  });
  return 0;
}

// Only the reading worker is stopped: the writing worker cannot run, "Записать" is disabled
// while it does.
void CveskConfigDlg::OnWriteClicked() {
  m_session->SetControlsEnabled(false);
  m_session->StopReader();
  m_session->StartWriter([this] { WriteWorker(this); });
}

int CveskConfigDlg::WriteWorker(CveskConfigDlg* dlg) {
  Session& session = *dlg->m_session;
  {
    PortLease lease(session);
    if (lease.Held()) {
      SessionClient client(session);
      const WriteOutcome outcome = SendChangedGroups(*client, session.Info());
      if (outcome != WriteOutcome::INVALID_VALUE) dlg->ShowWriteResult(outcome == WriteOutcome::WRITTEN ? 0 : 1);
      if (outcome == WriteOutcome::FAILED && client->LastFailure().kind == FailureKind::TIMEOUT)
        dlg->ShowSilentModemHint(client->Port().GetLineSettings());
    }
  }
  session.SetControlsEnabled(true);
  return 0;
}

// Runs entirely on the UI thread; the windows take no input until it ends.
void CveskConfigDlg::OnNetStartClicked() {
  Session& session = *m_session;
  session.StopWorkers();
  session.SetControlsEnabled(false);
  {
    PortLease lease(session);
    if (lease.Held()) {
      SessionClient client(session);
      const int result = client->NetStart();
      session.m_clock->SleepMs(NET_START_PAUSE_MS);
      ShowNetStartResult(result);
    }
  }
  session.SetControlsEnabled(true);
}
