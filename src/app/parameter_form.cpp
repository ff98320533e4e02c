/*
 * Binds the modem parameter controls of a TemplateDialog to the session's ModemInfo. ShowDevice
 * and ShowValues write record values into fields, lists and channel boxes; the handlers wired by
 * ConnectControls read the user's edits back, store them in ModemInfo and mark the matching group
 * edited. The channel boxes are mirrored in m_channelMask, which the handlers keep in step with
 * ModemInfo's channel list. The modem interface lists are compared with and copied to the
 * connection lists by item index, and FilterPanIdKey limits what may be typed into the PAN ID.
 */
#include "app/parameter_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include "app/form_codes.h"
#include "modem/channel_mask.h"
#include "modem/modem_info.h"
#include "modem/modem_texts.h"
#include "profile/write_plan.h"
#include "protocol/interface_codes.h"
#include "resources/resource_ids.h"
#include "session/session.h"
#include "ui/template_dialog.h"

namespace {

QString Q(const std::wstring& text) { return QString::fromStdWString(text); }

void SetFieldText(TemplateDialog* dialog, int id, const std::wstring& text) {
  // Writes only when ItemAs yields a line edit for the id.
  if (auto* field = dialog->ItemAs<QLineEdit>(id)) field->setText(Q(text));
}

// Selects the item showing a record code; a code outside the list leaves the box as it is.
void SelectIndex(QComboBox* combo, int index) {
  if (index >= 0) combo->setCurrentIndex(index);
}

// Modem interface list and its partner in the connection group, in the order of comparison
// and of copying.
struct ListPair {
  int modemList;
  int connectionList;
};
constexpr ListPair INTERFACE_PAIRS[] = {
    {IDC_MODEM_BAUD, IDC_COM_BAUD},
    {IDC_MODEM_DATA_BITS, IDC_COM_DATA_BITS},
    {IDC_MODEM_STOP_BITS, IDC_COM_STOP_BITS},
    {IDC_MODEM_PARITY, IDC_COM_PARITY},
};

// Four hex digits, the width FormatPanId pads to.
constexpr int PAN_ID_DIGITS = 4;

bool IsPanIdEditingKey(int key) {
  return key == Qt::Key_Backspace || key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_Left ||
         key == Qt::Key_Right || key == Qt::Key_Delete;
}

bool IsPanIdDigitKey(int key) {
  // Qt key codes do not depend on case, so both a and A pass.
  return (key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_F);
}

}  // namespace

ParameterForm::ParameterForm(TemplateDialog& window, Session& session) : m_window(window), m_session(session) {
  // Channel k, counted from 1, is kept at index k - 1.
  for (int k = 1; k <= CHANNEL_COUNT; ++k) m_channelBox[k - 1] = window.ItemAs<QCheckBox>(ChannelBoxId(k));
  m_allChannelsBox = window.ItemAs<QCheckBox>(IDC_ALL_CHANNELS);
}

void ParameterForm::ConnectControls() {
  for (int k = 1; k <= CHANNEL_COUNT; ++k)
    QObject::connect(m_channelBox[k - 1], &QCheckBox::clicked, &m_window, [this, k] { OnChannelBoxClicked(k); });
  QObject::connect(m_allChannelsBox, &QCheckBox::clicked, &m_window, [this] { OnAllChannelsClicked(); });
  // activated fires only on the user's choice, so lists set by ShowValues or
  // CopyInterfaceToConnection mark nothing edited.
  for (int id : {IDC_MODEM_BAUD, IDC_MODEM_PARITY, IDC_MODEM_STOP_BITS, IDC_MODEM_DATA_BITS})
    QObject::connect(m_window.ItemAs<QComboBox>(id), &QComboBox::activated, &m_window,
                     [this, id] { OnModemInterfaceSelected(id); });
  QObject::connect(m_window.ItemAs<QLineEdit>(IDC_MODEM_TIMEOUT), &QLineEdit::textChanged, &m_window,
                   [this] { OnTimeoutChanged(); });
  QObject::connect(m_window.ItemAs<QLineEdit>(IDC_PAN_ID), &QLineEdit::textChanged, &m_window,
                   [this] { OnPanIdChanged(); });
}

void ParameterForm::ShowDevice(const ModemInfo& info) {
  SetFieldText(&m_window, IDC_SERIAL_NUMBER, info.m_serialNumber);
  SetFieldText(&m_window, IDC_MAC_ADDRESS, info.m_macAddress);
  SetFieldText(&m_window, IDC_DEVICE_MODE, DeviceModeText(info.m_deviceMode));
  SetFieldText(&m_window, IDC_SOFTWARE_VERSION, info.m_softwareVersion);
  SetFieldText(&m_window, IDC_HARDWARE_VERSION, info.m_hardwareVersion);
  ShowEvents(info);
  SetFieldText(&m_window, IDC_TYPE_DESIGNATION, info.m_typeDesignation);
  ShowValues(KnownValues(info));
}

void ParameterForm::ShowEvents(const ModemInfo& info) {
  SetFieldText(&m_window, IDC_LAST_START_EVENT, info.m_lastStartEvent);
  SetFieldText(&m_window, IDC_LAST_ERROR_EVENT, info.m_lastErrorEvent);
}

void ParameterForm::ShowValues(const WriteValues& values) {
  if (values.panId) SetFieldText(&m_window, IDC_PAN_ID, FormatPanId(*values.panId));
  if (values.timeoutMs) SetFieldText(&m_window, IDC_MODEM_TIMEOUT, FormatTimeout(*values.timeoutMs));
  const struct {
    int listId;
    const std::optional<int32_t>& code;
    int (*indexOf)(int32_t);
  } lists[] = {
      {IDC_MODEM_BAUD, values.baudCode, IndexOfBaudCode},
      {IDC_MODEM_PARITY, values.parityCode, IndexOfParityCode},
      {IDC_MODEM_STOP_BITS, values.stopBitsCode, IndexOfStopBitsCode},
      {IDC_MODEM_DATA_BITS, values.dataBitsCode, IndexOfDataBitsCode},
  };
  // An absent value leaves its control untouched.
  for (const auto& list : lists)
    if (list.code) SelectIndex(m_window.ItemAs<QComboBox>(list.listId), list.indexOf(*list.code));
  if (values.channelMask) {
    m_channelMask = static_cast<uint32_t>(*values.channelMask);
    // Each box is checked when its channel's bit is set in the mask.
    for (int k = 1; k <= CHANNEL_COUNT; ++k) m_channelBox[k - 1]->setChecked(m_channelMask & ChannelBit(k));
  }
}

void ParameterForm::CopyInterfaceToConnection() {
  // setCurrentIndex does not emit activated, so copying runs none of the handlers bound to the
  // user's choice.
  for (const ListPair& pair : INTERFACE_PAIRS)
    m_window.ItemAs<QComboBox>(pair.connectionList)
        ->setCurrentIndex(m_window.ItemAs<QComboBox>(pair.modemList)->currentIndex());
}

int ParameterForm::PortSettingsDiffer() const {
  // Lists are compared by item index, not by text; the first differing pair returns 1, otherwise
  // 0.
  for (const ListPair& pair : INTERFACE_PAIRS)
    if (m_window.ItemAs<QComboBox>(pair.modemList)->currentIndex() !=
        m_window.ItemAs<QComboBox>(pair.connectionList)->currentIndex())
      return 1;
  return 0;
}

void ParameterForm::OnChannelBoxClicked(int k) {
  // clicked is emitted only by the user, after the box has toggled, so the box already shows its
  // new state here.
  if (m_channelBox[k - 1]->isChecked())
    m_channelMask |= ChannelBit(k);
  else
    m_channelMask &= ~ChannelBit(k);
  m_session.Info().m_channelList = static_cast<int32_t>(m_channelMask);
  m_session.Info().MarkChannelListEdited();
}

void ParameterForm::OnAllChannelsClicked() {
  const bool all = m_allChannelsBox->isChecked();
  // setChecked emits no clicked, so OnChannelBoxClicked does not run for each box; the mask is set
  // whole below.
  for (QCheckBox* box : m_channelBox) box->setChecked(all);
  m_channelMask = all ? CHANNEL_MASK_ALL : 0;
  m_session.Info().m_channelList = static_cast<int32_t>(m_channelMask);
  m_session.Info().MarkChannelListEdited();
}

void ParameterForm::OnTimeoutChanged() {
  auto* field = m_window.ItemAs<QLineEdit>(IDC_MODEM_TIMEOUT);
  int32_t value = LeadingDecimal(field->text().toStdWString());
  // Writing the clamped text re-enters this handler through textChanged; the second pass reads
  // exactly PORT_TIMEOUT_MAX, which is not greater, so it stops there.
  if (value > PORT_TIMEOUT_MAX) {
    value = PORT_TIMEOUT_MAX;
    field->setText(QString::number(value));
  }
  ModemInfo& info = m_session.Info();
  info.m_portTimeout = value;
  info.MarkPortSettingsEdited();
}

void ParameterForm::OnPanIdChanged() {
  ModemInfo& info = m_session.Info();
  // For typed "1A2B" the PAN ID becomes 0x1A2B; text with no leading hex number gives 0.
  info.m_panId = LeadingHex16(m_window.ItemAs<QLineEdit>(IDC_PAN_ID)->text().toStdWString());
  info.MarkPanIdEdited();
}

void ParameterForm::OnModemInterfaceSelected(int listId) {
  const int index = m_window.ItemAs<QComboBox>(listId)->currentIndex();
  ModemInfo& info = m_session.Info();
  auto storeIfCode = [](int32_t& member, int32_t code) {
    // NO_CODE from an out-of-range index keeps the stored code; the speed list always yields a
    // code and is stored directly.
    if (code != NO_CODE) member = code;
  };
  switch (listId) {
    case IDC_MODEM_BAUD: info.m_portBaud = BaudCodeOfIndex(index); break;
    case IDC_MODEM_PARITY: storeIfCode(info.m_portParity, ParityCodeOfIndex(index)); break;
    case IDC_MODEM_STOP_BITS: storeIfCode(info.m_portStopBits, StopBitsCodeOfIndex(index)); break;
    case IDC_MODEM_DATA_BITS: storeIfCode(info.m_portDataBits, DataBitsCodeOfIndex(index)); break;
    // Any other list returns before marking the port settings edited.
    default: return;
  }
  info.MarkPortSettingsEdited();
}

bool ParameterForm::FilterPanIdKey(int key) const {
  // True means the key is refused: with four characters present only editing keys pass, otherwise
  // hex digits and editing keys do.
  if (m_window.ItemAs<QLineEdit>(IDC_PAN_ID)->text().size() == PAN_ID_DIGITS) return !IsPanIdEditingKey(key);
  return !(IsPanIdDigitKey(key) || IsPanIdEditingKey(key));
}
