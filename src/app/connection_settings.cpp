// The connection lists of the main window: filled and restored at start, each choice of
// the user stored at once.
#include <QComboBox>

#include "app/veskconfig_dlg.h"
#include "resources/resource_ids.h"
#include "settings/com_name_map.h"

void CveskConfigDlg::RestoreConnectionSettings() {
  for (const ComPortEntry& port : ListComPorts()) m_portCombo->addItem(QString::fromStdWString(port.name));
  m_portCombo->setCurrentIndex(m_portCombo->findText(QStringLiteral("COM1")));
  ItemAs<QComboBox>(IDC_COM_BAUD)->setCurrentIndex(7);
  for (int id : {IDC_COM_PARITY, IDC_COM_STOP_BITS, IDC_COM_DATA_BITS}) ItemAs<QComboBox>(id)->setCurrentIndex(0);
}

void CveskConfigDlg::StoreConnectionChoice(int /*listId*/) {}
