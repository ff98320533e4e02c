// The connection panel's network ports: the ports used before, offered after the COM ports in
// the port list, and the last entry "Сетевой порт…", whose dialog takes the address of a new one.
#include <QComboBox>
#include <QSignalBlocker>
#include <QVariant>
#include <algorithm>

#include "app/app_texts.h"
#include "app/connection_panel.h"
#include "app/port_tool_tip.h"
#include "app/qt_combo_list.h"
#include "app/remote_port_dlg.h"
#include "core/text_convert.h"
#include "resources/resource_ids.h"
#include "serial/port_address.h"
#include "settings/remote_port_choices.h"
#include "ui/message_box.h"
#include "ui/template_dialog.h"

namespace {

// Marks the entry "Сетевой порт…" among the items.
constexpr int ENTRY_ROLE = Qt::UserRole + 1;

std::optional<RemotePortAddress> AddressOf(const QString& name) {
  if (!IsRemotePortName(name.toStdWString())) return std::nullopt;
  return ParseRemotePortName(name.toStdString()).address;
}

}  // namespace

bool ConnectionPanel::IsRemotePortEntry(int index) const {
  return index >= 0 && m_portCombo->itemData(index, ENTRY_ROLE).toBool();
}

void ConnectionPanel::AddRemotePortItems(const QString& chosen) {
  std::vector<std::wstring> names = LoadRemotePortChoices(Store()).used;
  // A port typed in this run stays offered even where the store could not be written.
  if (AddressOf(chosen) && std::find(names.begin(), names.end(), chosen.toStdWString()) == names.end())
    names.insert(names.begin(), chosen.toStdWString());
  QtComboList list(m_portCombo);
  for (const std::wstring& name : names) {
    list.AddItem(name);
    const std::optional<RemotePortAddress> address = ParseRemotePortName(ToUtf8(name)).address;
    if (address)
      m_portCombo->setItemData(m_portCombo->count() - 1, QString::fromStdWString(RemotePortToolTip(*address)),
                               Qt::ToolTipRole);
  }
  list.AddItem(app_texts::REMOTE_PORT_ENTRY);
  m_portCombo->setItemData(m_portCombo->count() - 1, true, ENTRY_ROLE);
  if (AddressOf(chosen)) {
    const QSignalBlocker blocker(m_portCombo);
    m_portCombo->setCurrentIndex(m_portCombo->findText(chosen, Qt::MatchExactly | Qt::MatchCaseSensitive));
  }
  NotePortChoice();
}

void ConnectionPanel::NotePortChoice() {
  const int index = m_portCombo->currentIndex();
  if (!IsRemotePortEntry(index)) m_chosenPort = index < 0 ? QString() : m_portCombo->itemText(index);
}

void ConnectionPanel::OnPortActivated(int index) {
  if (!IsRemotePortEntry(index)) {
    NotePortChoice();
    if (AddressOf(m_chosenPort)) {
      (void)StoreRemotePortChoice(Store(), m_chosenPort.toStdWString());
    } else {
      StoreChoice(IDC_COM_PORT);
      (void)ClearLastRemotePort(Store());
    }
    return;
  }
  RemotePortDlg dialog(AddressOf(m_chosenPort) ? m_chosenPort : QString(), &m_window);
  if (dialog.exec() != QDialog::Accepted || !ChooseRemotePort(dialog.Name())) {
    // Nothing chosen: the port chosen before stays.
    const QSignalBlocker blocker(m_portCombo);
    m_portCombo->setCurrentIndex(
        m_chosenPort.isEmpty() ? -1 : m_portCombo->findText(m_chosenPort, Qt::MatchExactly | Qt::MatchCaseSensitive));
  }
}

bool ConnectionPanel::ChooseRemotePort(const QString& typed) {
  if (!AddressOf(typed)) {
    ShowMessage(&m_window, app_texts::REMOTE_PORT_CAPTION,
                app_texts::REMOTE_PORT_MALFORMED_PREFIX + (L"«" + typed.toStdWString() + L"»") +
                    app_texts::REMOTE_PORT_MALFORMED_SUFFIX);
    return false;
  }
  (void)StoreRemotePortChoice(Store(), typed.toStdWString());
  RefillPortList(typed);
  return true;
}
