// The window menu's profile entries: saving what was read from the modem to a file, and loading
// a saved profile into the form. The file is the JSON profile of veskctl's backup and
// write --profile. Loading sends nothing to the modem: it fills the form the way typing and
// clicking would, so that "Записать" writes the loaded groups.
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>

#include "app/app_texts.h"
#include "app/form_codes.h"
#include "app/veskconfig_dlg.h"
#include "core/file_io.h"
#include "core/status_line.h"
#include "core/text_convert.h"
#include "modem/channel_mask.h"
#include "modem/modem_info.h"
#include "modem/modem_texts.h"
#include "profile/profile_json.h"
#include "profile/profile_values.h"
#include "profile/write_plan.h"
#include "resources/resource_ids.h"
#include "session/session.h"
#include "ui/message_box.h"

namespace {

bool Known(int32_t state) { return (state & STATE_KNOWN) != 0; }

// The record as the modem gave it: the identity and the modem's copies of the three groups in
// place of what the form holds now; a group never read is left out (null). Only members that
// no keep-alive exchange writes are taken (an event the modem reports meanwhile is stored in
// the record by the holding worker).
ModemInfo AsRead(const ModemInfo& info) {
  ModemInfo read;
  read.m_serialNumber = info.m_serialNumber;
  read.m_macAddress = info.m_macAddress;
  read.m_deviceMode = info.m_deviceMode;
  read.m_softwareVersion = info.m_softwareVersion;
  read.m_hardwareVersion = info.m_hardwareVersion;
  read.m_typeDesignation = info.m_typeDesignation;
  if (Known(info.m_panIdState)) read.m_panId = info.m_devicePanId;
  if (Known(info.m_channelListState)) read.m_channelList = info.m_deviceChannelList;
  if (Known(info.m_portSettingsState)) read.SetCurrentInterface(info.DeviceInterface());
  return read;
}

// A profile's text from a file: only a regular file of at most MAX_PROFILE_BYTES is read (a
// FIFO or a device would never end). Throws ValueError with the reason.
std::string ReadProfileText(const QString& path) {
  std::string text;
  std::string reason;
  switch (ReadFileBounded(path.toStdString(), MAX_PROFILE_BYTES, &text, &reason)) {
    case FileReadResult::OK: return text;
    case FileReadResult::MISSING:
    case FileReadResult::NOT_REGULAR: throw ValueError(app_texts::PROFILE_NOT_A_FILE);
    case FileReadResult::TOO_LARGE: throw ValueError(app_texts::PROFILE_TOO_LARGE);
    case FileReadResult::FAILED: break;
  }
  throw ValueError(FromUtf8(reason));
}

// A refusal of the profile's text without the command-line option veskctl names it by.
std::wstring WithoutOptionName(const std::wstring& message) {
  const std::wstring prefix = PROFILE_MESSAGE_PREFIX;
  return message.rfind(prefix, 0) == 0 ? message.substr(prefix.size()) : message;
}

}  // namespace

bool CveskConfigDlg::HasReadSettings() {
  const ModemInfo& info = m_session->Info();
  return Known(info.m_panIdState) || Known(info.m_channelListState) || Known(info.m_portSettingsState);
}

QString CveskConfigDlg::ChooseProfileFile(bool forSaving) {
  QFileDialog dialog(
      this, QString::fromWCharArray(forSaving ? app_texts::PROFILE_SAVE_CAPTION : app_texts::PROFILE_LOAD_CAPTION));
  dialog.setNameFilter(QString::fromWCharArray(app_texts::PROFILE_FILE_FILTER));
  dialog.setAcceptMode(forSaving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(forSaving ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  dialog.setDefaultSuffix(QStringLiteral("json"));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().first();
}

void CveskConfigDlg::OnSaveProfile() {
  const QString path = m_chooseProfileFile(true);
  if (!path.isEmpty()) SaveProfile(path);
}

void CveskConfigDlg::OnLoadProfile() {
  const QString path = m_chooseProfileFile(false);
  if (!path.isEmpty()) LoadProfile(path);
}

bool CveskConfigDlg::SaveProfile(const QString& path) {
  const std::string text = ProfileText(AsRead(m_session->Info()));
  std::string reason;
  if (!WriteFileAtomically(path.toStdString(), text, &reason)) {
    ShowMessage(this, app_texts::PROFILE_BOX_CAPTION,
                app_texts::PROFILE_SAVE_FAILED + path.toStdWString() + L": " + FromUtf8(reason));
    return false;
  }
  m_session->Status().SetText(app_texts::PROFILE_SAVED_PREFIX + path.toStdWString());
  return true;
}

bool CveskConfigDlg::LoadProfile(const QString& path) {
  WriteValues values;
  try {
    values = ParseProfile(ReadProfileText(path));
    if (values.channelMask && (static_cast<uint32_t>(*values.channelMask) & ~CHANNEL_MASK_ALL))
      throw ValueError(std::wstring(L"\"channelMask\": ") + modem_texts::INVALID_CHANNEL_LIST);
  } catch (const ValueError& e) {
    ShowMessage(this, app_texts::PROFILE_BOX_CAPTION,
                app_texts::PROFILE_LOAD_FAILED + path.toStdWString() + L": " + WithoutOptionName(e.Message()));
    return false;
  }
  ApplyProfile(values);
  m_session->Status().SetText(app_texts::PROFILE_LOADED_PREFIX + path.toStdWString());
  return true;
}

// The values go into the record with their groups' change marks, as a write of veskctl puts
// them, and the form shows them, as if the user had typed, ticked or chosen them.
void CveskConfigDlg::ApplyProfile(const WriteValues& values) {
  ApplyWriteValues(values, m_session->Info());
  ShowValues(values);
}

// While an operation holds the line its worker writes the record: neither entry then.
void CveskConfigDlg::UpdateMenuEntries() {
  const bool formFree = Item(IDC_WRITE)->isEnabled();
  m_saveProfileAction->setEnabled(formFree && HasReadSettings());
  m_loadProfileAction->setEnabled(formFree);
}
