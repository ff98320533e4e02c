#include "app/connection_panel.h"

#include <QComboBox>
#include <algorithm>
#include <iterator>
#include <utility>

#include "app/port_list_delegate.h"
#include "app/port_tool_tip.h"
#include "app/qt_combo_list.h"
#include "core/line_rates.h"
#include "resources/resource_ids.h"
#include "serial/com_name_map.h"
#include "session/session.h"
#include "settings/connection_settings.h"
#include "settings/remote_port_choices.h"
#include "settings/registry.h"
#include "ui/drop_down_list.h"
#include "ui/template_dialog.h"

namespace {

struct ListOfId {
  int id;
  ConnectionList which;
};
constexpr ListOfId CONNECTION_LISTS[] = {
    {IDC_COM_PORT, ConnectionList::PORT},           {IDC_COM_BAUD, ConnectionList::SPEED},
    {IDC_COM_PARITY, ConnectionList::PARITY},       {IDC_COM_STOP_BITS, ConnectionList::STOP_BITS},
    {IDC_COM_DATA_BITS, ConnectionList::DATA_BITS},
};

// Each port says in the open list which device it is; its tooltip names the device and, for a
// USB adapter, the adapter.
void SetPortDescriptions(QComboBox* portList) {
  const std::vector<ComPortEntry> ports = ListComPorts();
  for (int i = 0; i < portList->count(); ++i) {
    const std::wstring name = portList->itemText(i).toStdWString();
    for (const ComPortEntry& port : ports) {
      if (port.name != name) continue;
      const PortDetails details = ReadPortDetails(port.device);
      portList->setItemData(i, QString::fromStdWString(PortToolTip(port.device, details)), Qt::ToolTipRole);
      portList->setItemData(i, QString::fromStdWString(PortListLabel(port.name, port.device, details)),
                            PortListDelegate::LABEL_ROLE);
      break;
    }
  }
}

}  // namespace

ConnectionPanel::ConnectionPanel(TemplateDialog& window)
    : m_window(window), m_portCombo(window.ItemAs<QComboBox>(IDC_COM_PORT)) {
  m_portCombo->setItemDelegate(new PortListDelegate(m_portCombo));
}

ConnectionPanel::~ConnectionPanel() = default;

Registry& ConnectionPanel::Store() {
  if (!m_registry) m_registry = MakeSystemRegistry();
  return *m_registry;
}

void ConnectionPanel::Restore() {
  Registry& store = Store();
  QtComboList port(m_portCombo), speed(m_window.ItemAs<QComboBox>(IDC_COM_BAUD)),
      parity(m_window.ItemAs<QComboBox>(IDC_COM_PARITY)), stopBits(m_window.ItemAs<QComboBox>(IDC_COM_STOP_BITS)),
      dataBits(m_window.ItemAs<QComboBox>(IDC_COM_DATA_BITS));
  RestoreConnectionSettings(store, ConnectionLists{port, speed, parity, stopBits, dataBits});
  SetPortDescriptions(m_portCombo);
  // A network port chosen after the stored COM port is the choice.
  AddRemotePortItems(QString::fromStdWString(LoadRemotePortChoices(store).last));
}

// Combo boxes answer the user's choice (`activated`): selections the program makes store nothing.
void ConnectionPanel::ConnectControls() {
  for (int id : {IDC_COM_BAUD, IDC_COM_PARITY, IDC_COM_STOP_BITS, IDC_COM_DATA_BITS})
    QObject::connect(m_window.ItemAs<QComboBox>(id), &QComboBox::activated, &m_window, [this, id] { StoreChoice(id); });
  QObject::connect(m_portCombo, &QComboBox::activated, &m_window, [this](int index) { OnPortActivated(index); });
  QObject::connect(m_portCombo, &QComboBox::currentIndexChanged, &m_window, [this] { NotePortChoice(); });
  // DropDownList has no meta-object of its own: a plain cast.
  dynamic_cast<DropDownList&>(*m_window.Item(IDC_COM_PORT)).SetOnDropDown([this] { RefreshPortList(); });
}

// The ports are discovered anew each time the list opens, so that a modem plugged in after the
// start appears. The chosen port stays chosen while it is there; nothing is stored.
void ConnectionPanel::RefreshPortList() {
  RefillPortList(IsRemotePortEntry(m_portCombo->currentIndex()) ? m_chosenPort : m_portCombo->currentText());
}

void ConnectionPanel::RefillPortList(const QString& chosen) {
  Registry& store = Store();
  QtComboList port(m_portCombo);
  FillPortList(store, port, chosen.toStdWString());
  SetPortDescriptions(m_portCombo);
  AddRemotePortItems(chosen);
}

void ConnectionPanel::StoreChoice(int listId) {
  for (const ListOfId& list : CONNECTION_LISTS) {
    if (list.id != listId) continue;
    StoreConnectionChoice(Store(), list.which, QtComboList(m_window.ItemAs<QComboBox>(listId)));
  }
}

PortChoice ConnectionPanel::ChosenPort() const {
  PortChoice choice;
  if (!IsRemotePortEntry(m_portCombo->currentIndex())) choice.name = m_portCombo->currentText().toStdWString();
  choice.settings = LineSettingsFromIndexes(m_window.ItemAs<QComboBox>(IDC_COM_BAUD)->currentIndex(),
                                            m_window.ItemAs<QComboBox>(IDC_COM_PARITY)->currentIndex(),
                                            m_window.ItemAs<QComboBox>(IDC_COM_DATA_BITS)->currentIndex(),
                                            m_window.ItemAs<QComboBox>(IDC_COM_STOP_BITS)->currentIndex());
  return choice;
}

void ConnectionPanel::ChooseLineSettings(const LineSettings& line) {
  const auto* rate = std::find(std::begin(LINE_RATES), std::end(LINE_RATES), line.baudRate);
  if (rate == std::end(LINE_RATES)) return;
  // The item of each list, in the lists' order (connection_settings.h).
  const int parity = line.parity == Parity::EVEN ? 1 : line.parity == Parity::ODD ? 2 : 0;
  const std::pair<int, int> items[] = {
      {IDC_COM_BAUD, static_cast<int>(rate - std::begin(LINE_RATES))},
      {IDC_COM_PARITY, parity},
      {IDC_COM_DATA_BITS, line.byteSize == 9 ? 1 : 0},
      {IDC_COM_STOP_BITS, line.stopBits == StopBits::TWO ? 1 : 0},
  };
  for (const auto& [listId, index] : items) {
    QtComboList(m_window.ItemAs<QComboBox>(listId)).SetSelection(index);
    StoreChoice(listId);
  }
}
