#pragma once
#include <QString>
#include <memory>

class QComboBox;
class Registry;
struct LineSettings;
class TemplateDialog;
struct PortChoice;

// The main window's connection lists: the port and the line settings of the PC's side. Filled
// and restored from the store at start, each choice of the user stored at once; the ports are
// discovered again each time the port list opens. The network ports typed before follow the COM
// ports in the port list, then the entry "Сетевой порт…", whose dialog takes a new address
// (remote_port_entry.cpp); a chosen network port is stored beside the connection choices, never
// in "lastComPort".
class ConnectionPanel {
 public:
  explicit ConnectionPanel(TemplateDialog& window);
  ~ConnectionPanel();
  ConnectionPanel(const ConnectionPanel&) = delete;
  ConnectionPanel& operator=(const ConnectionPanel&) = delete;

  // Fills the lists and chooses what was stored (or the defaults).
  void Restore();
  // Stores each choice of the user; refreshes the port list as it opens.
  void ConnectControls();
  // The port and line settings chosen in the lists (UI thread).
  PortChoice ChosenPort() const;
  QComboBox*& PortList() { return m_portCombo; }
  // Chooses `line` in the rate, parity, data-bits and stop-bits lists and stores each choice,
  // as if the user had chosen them (UI thread). A rate no list holds changes nothing.
  void ChooseLineSettings(const LineSettings& line);

 private:
  // The chosen port stays chosen while it is there; every COM port says in the open list which
  // device it is (port_list_delegate.h), its tooltip names the device.
  void RefreshPortList();
  void StoreChoice(int listId);
  Registry& Store();

  void OnPortActivated(int index);
  // Fills the port list anew with `chosen` selected (a COM port or a network port).
  void RefillPortList(const QString& chosen);
  void AddRemotePortItems(const QString& chosen);
  bool IsRemotePortEntry(int index) const;
  // A typed network port: a malformed one is refused with a message box and nothing chosen.
  bool ChooseRemotePort(const QString& typed);
  void NotePortChoice();

  TemplateDialog& m_window;
  QComboBox* m_portCombo = nullptr;
  std::unique_ptr<Registry> m_registry;  // store of the connection choices, made once per run
  QString m_chosenPort;                  // the port chosen last; never the entry
};
