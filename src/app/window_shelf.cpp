/*
 * Owns the three secondary windows and records which ones the user opened, so that a restore of
 * the main window brings them back. It also moves a router from the table window to the network
 * window. DeleteWindows deletes the windows and nulls their pointers, so the destructor's second
 * call deletes nothing.
 */
#include "app/window_shelf.h"

#include <QPushButton>
#include <QString>

#include "resources/resource_ids.h"
#include "ui/template_dialog.h"
#include "windows/vesk_addons_dlg.h"
#include "windows/vesk_info_table_dlg.h"
#include "windows/vesk_monitor.h"

WindowShelf::WindowShelf(Session& session) : m_session(session) {}

WindowShelf::~WindowShelf() { DeleteWindows(); }

void WindowShelf::CreateWindows(TemplateDialog& owner) {
  m_monitor = new veskMonitor(m_session, *this, &owner);
  m_addons = new veskAddonsDlg(m_session, &owner);
  m_infoTable = new veskInfoTableDlg(m_session, *this, &owner);
}

// The lambdas capture the window pointers as they are at this moment, so CreateWindows must run
// first.
void WindowShelf::ConnectButtons(TemplateDialog& owner) {
  const struct {
    int button;
    int* shown;
    QWidget* window;
  } buttons[] = {{IDC_MONITOR, &m_monitorShown, m_monitor},
                 {IDC_ADDONS, &m_addonsShown, m_addons},
                 {IDC_INFO_TABLE, &m_tableShown, m_infoTable}};
  for (const auto& b : buttons) {
    QObject::connect(owner.ItemAs<QPushButton>(b.button), &QPushButton::clicked, &owner,
                     [shown = b.shown, window = b.window] {
                       *shown = 1;
                       window->showNormal();
                     });
  }
}

// Stops only a monitor that is marked as monitoring (flag 1), and does nothing once the windows
// are deleted.
void WindowShelf::StopMonitoring() {
  if (m_monitor && m_monitor->m_monitoring == 1) m_monitor->StopMonitoring();
}

void WindowShelf::DeleteWindows() {
  delete m_infoTable;
  delete m_addons;
  delete m_monitor;
  m_infoTable = nullptr;
  m_addons = nullptr;
  m_monitor = nullptr;
}

void WindowShelf::OnRestored() {
  if (m_monitorShown == 1) m_monitor->showNormal();
  if (m_addonsShown == 1) m_addons->showNormal();
  if (m_tableShown == 1) m_infoTable->showNormal();
}

// Swaps the table window for the network window and sets the flags so that a later restore brings
// back only the network window.
void WindowShelf::HandRouterToNetworkWindow(const QString& serialNumber) {
  m_addons->SetBridgeRouter(serialNumber.toStdWString());
  m_tableShown = 0;
  m_infoTable->hide();
  m_addonsShown = 1;
  m_addons->showNormal();
}

void WindowShelf::MonitorClosed() { m_monitorShown = 0; }
