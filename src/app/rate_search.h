#pragma once
#include <string>

#include "serial/line_settings.h"

class ConnectionPanel;
class QAction;
class QMenu;
class Session;
class TemplateDialog;

// The window menu's search for the line settings a modem listens with (modem/line_probe.h) on
// the chosen port: every rate the modem may answer at, with no, even and odd parity, each
// tried for a short while; where the modem answers, the connection lists are set to the
// modem's settings and stored, as if the user had chosen them. Runs as an operation of its
// own: the controls disabled, the workers stopped, the tries on a worker thread with their
// texts in the status line.
class RateSearch {
 public:
  RateSearch(TemplateDialog& window, Session& session, ConnectionPanel& connection);

  // Adds the entry to the window menu; disabled while an operation holds the line.
  void AddEntry(QMenu& menu);
  // The entry's state for the operation controls enabled (`formFree`) or not.
  void UpdateEntry(bool formFree);
  // Starts the search on the chosen port (UI thread); returns at once.
  void Start();

 private:
  TemplateDialog& m_window;
  Session& m_session;
  ConnectionPanel& m_connection;
  QAction* m_action = nullptr;
};

// Line settings in the short form of serial lines: the rate, the data bits, the parity's
// letter (N, E, O) and the stop bits ("9600 8E1").
std::wstring LineSettingsShortText(const LineSettings& line);
