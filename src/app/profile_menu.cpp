#include "app/profile_menu.h"

#include <QAction>
#include <QFileDialog>
#include <QKeySequence>
#include <QMenu>

#include "app/app_texts.h"
#include "app/parameter_form.h"
#include "core/file_io.h"
#include "core/status_line.h"
#include "core/text_convert.h"
#include "modem/channel_mask.h"
#include "modem/modem_info.h"
#include "modem/modem_texts.h"
#include "profile/profile_json.h"
#include "profile/profile_texts.h"
#include "profile/profile_values.h"
#include "profile/write_plan.h"
#include "resources/resource_ids.h"
#include "session/session.h"
#include "ui/message_box.h"
#include "ui/template_dialog.h"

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
    case FileReadResult::TOO_LARGE: throw ValueError(profile_texts::FILE_TOO_LARGE);
    case FileReadResult::FAILED: break;
  }
  throw ValueError(FromUtf8(reason));
}

// A refusal of the profile's text without the command-line option veskctl names it by.
std::wstring WithoutOptionName(const std::wstring& message) {
  const std::wstring prefix = profile_texts::MESSAGE_PREFIX;
  return message.rfind(prefix, 0) == 0 ? message.substr(prefix.size()) : message;
}

}  // namespace

ProfileMenu::ProfileMenu(TemplateDialog& window, Session& session, ParameterForm& form)
    : m_window(window), m_session(session), m_form(form) {
  m_chooseFile = [this](bool forSaving) { return ChooseFile(forSaving); };
}

void ProfileMenu::AddEntries(QMenu& menu) {
  m_saveAction = menu.addAction(QString::fromWCharArray(app_texts::MENU_SAVE_PROFILE));
  m_saveAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
  QObject::connect(m_saveAction, &QAction::triggered, &m_window, [this] {
    if (!FormFree() || !HasReadSettings()) return;
    const QString path = m_chooseFile(true);
    if (!path.isEmpty()) Save(path);
  });
  m_loadAction = menu.addAction(QString::fromWCharArray(app_texts::MENU_LOAD_PROFILE));
  m_loadAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
  QObject::connect(m_loadAction, &QAction::triggered, &m_window, [this] {
    if (!FormFree()) return;
    const QString path = m_chooseFile(false);
    if (!path.isEmpty()) Load(path);
  });
  // The window holds the entries too, so that their keys work while the menu is closed.
  m_window.addAction(m_saveAction);
  m_window.addAction(m_loadAction);
  QObject::connect(&menu, &QMenu::aboutToShow, &m_window, [this] { UpdateEntries(FormFree()); });
}

bool ProfileMenu::HasReadSettings() const {
  const ModemInfo& info = m_session.Info();
  return Known(info.m_panIdState) || Known(info.m_channelListState) || Known(info.m_portSettingsState);
}

QString ProfileMenu::ChooseFile(bool forSaving) {
  QFileDialog dialog(&m_window, QString::fromWCharArray(forSaving ? app_texts::PROFILE_SAVE_CAPTION
                                                                  : app_texts::PROFILE_LOAD_CAPTION));
  dialog.setNameFilter(QString::fromWCharArray(app_texts::PROFILE_FILE_FILTER));
  dialog.setAcceptMode(forSaving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(forSaving ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  dialog.setDefaultSuffix(QStringLiteral("json"));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().first();
}

bool ProfileMenu::Save(const QString& path) {
  const std::string text = ProfileText(AsRead(m_session.Info()));
  std::string reason;
  if (!WriteFileAtomically(path.toStdString(), text, &reason)) {
    ShowMessage(&m_window, app_texts::PROFILE_BOX_CAPTION,
                app_texts::PROFILE_SAVE_FAILED + path.toStdWString() + L": " + FromUtf8(reason));
    return false;
  }
  m_session.Status().SetText(app_texts::PROFILE_SAVED_PREFIX + path.toStdWString());
  return true;
}

bool ProfileMenu::Load(const QString& path) {
  WriteValues values;
  try {
    values = ParseProfile(ReadProfileText(path));
    if (values.channelMask && (static_cast<uint32_t>(*values.channelMask) & ~CHANNEL_MASK_ALL))
      throw ValueError(std::wstring(L"\"channelMask\": ") + modem_texts::INVALID_CHANNEL_LIST);
  } catch (const ValueError& e) {
    ShowMessage(&m_window, app_texts::PROFILE_BOX_CAPTION,
                app_texts::PROFILE_LOAD_FAILED + path.toStdWString() + L": " + WithoutOptionName(e.Message()));
    return false;
  }
  // The values go into the record with their groups' change marks, as a write of veskctl puts
  // them, and the form shows them, as if the user had typed, ticked or chosen them.
  ApplyWriteValues(values, m_session.Info());
  m_form.ShowValues(values);
  m_session.Status().SetText(app_texts::PROFILE_LOADED_PREFIX + path.toStdWString());
  return true;
}

// While an operation holds the line its worker writes the record: the operation controls are
// disabled then, and "Записать" with them.
bool ProfileMenu::FormFree() const { return m_window.Item(IDC_WRITE)->isEnabled(); }

// While an operation holds the line, neither entry.
void ProfileMenu::UpdateEntries(bool formFree) {
  m_saveAction->setEnabled(formFree && HasReadSettings());
  m_loadAction->setEnabled(formFree);
}
