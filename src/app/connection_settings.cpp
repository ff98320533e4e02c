// The connection lists of the main window: filled and restored at start, each choice of
// the user stored at once.
#include "settings/connection_settings.h"

#include <QComboBox>

#include "app/port_tool_tip.h"
#include "app/qt_combo_list.h"
#include "app/veskconfig_dlg.h"
#include "resources/resource_ids.h"
#include "serial/com_name_map.h"
#include "session/session.h"
#include "settings/remote_port_choices.h"
#include "ui/drop_down_list.h"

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

// Each port's tooltip names its device and, for a USB adapter, the adapter.
void SetPortToolTips(QComboBox* portList) {
  const std::vector<ComPortEntry> ports = ListComPorts();
  for (int i = 0; i < portList->count(); ++i) {
    const std::wstring name = portList->itemText(i).toStdWString();
    for (const ComPortEntry& port : ports) {
      if (port.name != name) continue;
      const std::wstring tip = PortToolTip(port.device, ReadPortDetails(port.device));
      portList->setItemData(i, QString::fromStdWString(tip), Qt::ToolTipRole);
      break;
    }
  }
}

}  // namespace

void CveskConfigDlg::RestoreConnectionSettings() {
  if (!m_registry) m_registry = MakeSystemRegistry();
  QtComboList port(m_portCombo), speed(ItemAs<QComboBox>(IDC_COM_BAUD)), parity(ItemAs<QComboBox>(IDC_COM_PARITY)),
      stopBits(ItemAs<QComboBox>(IDC_COM_STOP_BITS)), dataBits(ItemAs<QComboBox>(IDC_COM_DATA_BITS));
  ::RestoreConnectionSettings(*m_registry, ConnectionLists{port, speed, parity, stopBits, dataBits});
  SetPortToolTips(m_portCombo);
  // A network port chosen after the stored COM port is the choice.
  AddRemotePortItems(QString::fromStdWString(LoadRemotePortChoices(*m_registry).last));
}

// The ports are discovered anew each time the list opens, so that a modem plugged in after the
// start appears. The chosen port stays chosen while it is there; nothing is stored.
void CveskConfigDlg::RefreshPortList() {
  RefillPortList(IsRemotePortEntry(m_portCombo->currentIndex()) ? m_chosenPort : m_portCombo->currentText());
}

void CveskConfigDlg::RefillPortList(const QString& chosen) {
  if (!m_registry) m_registry = MakeSystemRegistry();
  QtComboList port(m_portCombo);
  ::FillPortList(*m_registry, port, chosen.toStdWString());
  SetPortToolTips(m_portCombo);
  AddRemotePortItems(chosen);
}

void CveskConfigDlg::StoreConnectionChoice(int listId) {
  for (const ListOfId& list : CONNECTION_LISTS) {
    if (list.id != listId) continue;
    if (!m_registry) m_registry = MakeSystemRegistry();
    ::StoreConnectionChoice(*m_registry, list.which, QtComboList(ItemAs<QComboBox>(listId)));
  }
}

PortChoice CveskConfigDlg::ChosenPort() {
  PortChoice choice;
  if (!IsRemotePortEntry(m_portCombo->currentIndex())) choice.name = m_portCombo->currentText().toStdWString();
  choice.settings = LineSettingsFromIndexes(
      ItemAs<QComboBox>(IDC_COM_BAUD)->currentIndex(), ItemAs<QComboBox>(IDC_COM_PARITY)->currentIndex(),
      ItemAs<QComboBox>(IDC_COM_DATA_BITS)->currentIndex(), ItemAs<QComboBox>(IDC_COM_STOP_BITS)->currentIndex());
  return choice;
}
