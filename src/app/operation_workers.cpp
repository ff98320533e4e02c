// The main window's operations on the modem: opening and releasing the port, the reading and
// writing workers with the keep-alive loop, network start, and the control states.
#include <QCheckBox>
#include <QComboBox>
#include <QEventLoop>
#include <QLineEdit>
#include <QTimer>
#include <thread>

#include "app/app_texts.h"
#include "app/veskconfig_dlg.h"
#include "core/status_line.h"
#include "modem/modem_client.h"
#include "modem/modem_info.h"
#include "modem/operation_texts.h"
#include "resources/resource_ids.h"
#include "serial/serial_port.h"
#include "settings/connection_settings.h"
#include "windows/vesk_addons_dlg.h"
#include "windows/vesk_info_table_dlg.h"

namespace {

// Poll period of the UI thread waiting for an idle worker, ms.
constexpr int IDLE_POLL_MS = 330;
// Sleep step of the keep-alive loop, and the pause after each keep-alive exchange, ms.
constexpr int KEEP_ALIVE_STEP_MS = 100;

// Controls of the main window switched by SetControlsEnabled, besides the channel boxes.
constexpr int BUTTONS_SWITCHED[] = {IDC_READ, IDC_WRITE, IDC_MONITOR, IDC_NET_START, IDC_ADDONS, IDC_INFO_TABLE};
constexpr int FIELDS_SWITCHED[] = {
    IDC_ALL_CHANNELS,  IDC_COM_PORT,   IDC_COM_BAUD,     IDC_COM_PARITY,      IDC_COM_DATA_BITS,   IDC_COM_STOP_BITS,
    IDC_MODEM_BAUD,    IDC_MODEM_PARITY, IDC_MODEM_DATA_BITS, IDC_MODEM_STOP_BITS, IDC_PAN_ID,       IDC_MODEM_TIMEOUT,
};
constexpr int NETWORK_SWITCHED[] = {IDC_BRIDGE_SET, IDC_BRIDGE_END, IDC_NET_READ, IDC_BRIDGE_SN1, IDC_BRIDGE_SN2,
                                    IDC_NET_BLACK_LIST};
constexpr int TABLE_SWITCHED[] = {IDC_TABLE_REFRESH, IDC_TABLE_EXCLUDE, IDC_TABLE_BRIDGE, IDC_TABLE_CLEAR,
                                  IDC_ROUTER_LIST};

template <size_t N>
void SetEnabled(const TemplateDialog* dialog, const int (&ids)[N], bool enable) {
  if (!dialog) return;
  for (int id : ids)
    if (QWidget* control = dialog->Item(id)) control->setEnabled(enable);
}

}  // namespace

int CveskConfigDlg::OpenPort() {
  std::wstring name;
  int baud = -1, parity = -1, dataBits = -1, stopBits = -1;
  RunOnUi([&] {
    name = m_portCombo->currentText().toStdWString();
    parity = ItemAs<QComboBox>(IDC_COM_PARITY)->currentIndex();
    baud = ItemAs<QComboBox>(IDC_COM_BAUD)->currentIndex();
    dataBits = ItemAs<QComboBox>(IDC_COM_DATA_BITS)->currentIndex();
    stopBits = ItemAs<QComboBox>(IDC_COM_STOP_BITS)->currentIndex();
  });
  m_port = std::make_unique<SerialPort>(name);
  m_port->SetLineSettings(LineSettingsFromIndexes(baud, parity, dataBits, stopBits));
  if (m_port->Open() == 0) {
    m_status->SetText(operation_texts::PORT_OPENED_PREFIX + name + operation_texts::PORT_OPENED_SUFFIX);
    return 0;
  }
  m_status->SetText(operation_texts::PORT_OPEN_FAILED_PREFIX + name + operation_texts::PORT_OPEN_FAILED_SUFFIX);
  m_port.reset();
  return 1;
}

void CveskConfigDlg::ReleasePort() {
  if (!m_port) return;
  if (m_port->IsOpen()) m_port->Close();
  m_port.reset();
}

void CveskConfigDlg::SetControlsEnabled(bool enable) {
  RunOnUi([this, enable] {
    SetEnabled(this, BUTTONS_SWITCHED, enable);
    for (QCheckBox* box : m_channelBox) box->setEnabled(enable);
    SetEnabled(this, FIELDS_SWITCHED, enable);
    SetEnabled(m_addons, NETWORK_SWITCHED, enable);
    SetEnabled(m_infoTable, TABLE_SWITCHED, enable);
  });
}

// Asks a worker to stop and waits until it is idle, carrying out its window changes
// meanwhile but taking no user input.
void CveskConfigDlg::WaitUntilIdle(std::atomic<int>& run, std::atomic<int>& idle) {
  run = 0;
  while (idle != 1) {
    QEventLoop poll;
    QTimer::singleShot(IDLE_POLL_MS, &poll, &QEventLoop::quit);
    poll.exec(QEventLoop::ExcludeUserInputEvents);
  }
}

void CveskConfigDlg::StopWorkers() {
  WaitUntilIdle(m_readerRun, m_readerIdle);
  WaitUntilIdle(m_writerRun, m_writerIdle);
}

void CveskConfigDlg::ShowNetStartResult(int result) {
  RunOnUi([this, result] {
    ItemAs<QLineEdit>(IDC_LAST_START_EVENT)->setText(QString::fromStdWString(m_info->m_lastStartEvent));
    ItemAs<QLineEdit>(IDC_LAST_ERROR_EVENT)->setText(QString::fromStdWString(m_info->m_lastErrorEvent));
    if (result == 0) m_status->SetText(operation_texts::COMMAND_DONE);
  });
}

// A worker marks itself running and busy before its thread starts, so that a stop request
// made at any time after the button was pressed is seen and waited for.
void CveskConfigDlg::OnReadClicked() {
  SetControlsEnabled(false);
  StopWorkers();
  m_readerRun = 1;
  m_readerIdle = 0;
  std::thread(ReadWorker, this).detach();
}

int CveskConfigDlg::ReadWorker(CveskConfigDlg* dlg) {
  if (dlg->OpenPort() != 0) {
    dlg->SetControlsEnabled(true);
    dlg->m_readerIdle = 1;
    return 0;
  }
  int result = 1;
  dlg->m_client = std::make_unique<ModemClient>(dlg->m_port.get(), dlg->m_info.get(), dlg->m_status, dlg->m_clock);
  result = dlg->m_client->ReadDeviceInfo();
  dlg->ShowDeviceInfo(result);
  dlg->m_client.reset();
  dlg->SetControlsEnabled(true);

  if (result == 0 && dlg->m_readerRun == 1) {
    // Keep-alive: one exchange about every ten seconds, a stop noticed within 100 ms.
    for (;;) {
      for (int i = 0; i < dlg->m_keepAliveSleeps; ++i) {
        dlg->m_clock->SleepMs(KEEP_ALIVE_STEP_MS);
        if (dlg->m_readerRun != 1) break;
      }
      if (dlg->m_readerRun != 1) break;
      dlg->m_client =
          std::make_unique<ModemClient>(dlg->m_port.get(), dlg->m_info.get(), dlg->m_status, dlg->m_clock);
      dlg->m_client->KeepAlive();
      dlg->m_clock->SleepMs(KEEP_ALIVE_STEP_MS);
      dlg->m_client.reset();
      if (dlg->m_readerRun != 1) break;
    }
  }
  dlg->ReleasePort();
  dlg->m_readerIdle = 1;
  return 0;
}

void CveskConfigDlg::OnWriteClicked() {
  SetControlsEnabled(false);
  WaitUntilIdle(m_readerRun, m_readerIdle);
  m_writerRun = 1;
  m_writerIdle = 0;
  std::thread(WriteWorker, this).detach();
}

int CveskConfigDlg::WriteWorker(CveskConfigDlg* dlg) {
  if (dlg->OpenPort() == 0) {
    dlg->m_client = std::make_unique<ModemClient>(dlg->m_port.get(), dlg->m_info.get(), dlg->m_status, dlg->m_clock);
    if (dlg->m_client->ValidateChanges() == 0) {
      const int result = dlg->m_client->WriteChanges();
      dlg->ShowWriteResult(result);
    }
    dlg->m_client.reset();
    dlg->ReleasePort();
  }
  dlg->SetControlsEnabled(true);
  dlg->m_writerIdle = 1;
  return 0;
}

// Runs entirely on the UI thread; the windows take no input until it ends.
void CveskConfigDlg::OnNetStartClicked() {
  StopWorkers();
  SetControlsEnabled(false);
  if (OpenPort() == 0) {
    m_client = std::make_unique<ModemClient>(m_port.get(), m_info.get(), m_status, m_clock);
    const int result = m_client->NetStart();
    m_clock->SleepMs(KEEP_ALIVE_STEP_MS);
    ShowNetStartResult(result);
    m_client.reset();
    ReleasePort();
  }
  SetControlsEnabled(true);
}
