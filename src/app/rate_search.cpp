/*
 * Runs the line-settings search from the window menu as an operation of its own. The entry starts
 * it only while "Записать" is enabled. Start disables the controls, stops the workers and hands
 * the search to a reading worker. The worker tries settings through FindLineSettings and shows
 * each try in the status line. It then sets the connection lists or reports the outcome on the UI
 * thread, and enables the controls again.
 */
#include "app/rate_search.h"

#include <QAction>
#include <QMenu>
#include <memory>

#include "app/app_texts.h"
#include "app/connection_panel.h"
#include "modem/line_probe.h"
#include "modem/port_opening.h"
#include "resources/resource_ids.h"
#include "serial/serial_device.h"
#include "session/session.h"
#include "ui/template_dialog.h"

std::wstring LineSettingsShortText(const LineSettings& line) {
  // Any parity other than even or odd shows as N; 9600 baud, 8 data bits, even parity and one stop
  // bit give "9600 8E1".
  const wchar_t parity = line.parity == Parity::EVEN ? L'E' : line.parity == Parity::ODD ? L'O' : L'N';
  return std::to_wstring(line.baudRate) + L" " + std::to_wstring(line.byteSize) + parity +
         (line.stopBits == StopBits::TWO ? L"2" : L"1");
}

RateSearch::RateSearch(TemplateDialog& window, Session& session, ConnectionPanel& connection)
    : m_window(window), m_session(session), m_connection(connection) {}

void RateSearch::AddEntry(QMenu& menu) {
  m_action = menu.addAction(QString::fromWCharArray(app_texts::MENU_FIND_RATE));
  QObject::connect(m_action, &QAction::triggered, &m_window, [this] {
    if (m_window.Item(IDC_WRITE)->isEnabled()) Start();
  });
  QObject::connect(&menu, &QMenu::aboutToShow, &m_window,
                   [this] { UpdateEntry(m_window.Item(IDC_WRITE)->isEnabled()); });
}

void RateSearch::UpdateEntry(bool formFree) { m_action->setEnabled(formFree); }

// A search is a reading worker: "Прочитать" and every other operation stop it (it ends at its
// next read) and wait for it, as they wait for a read.
void RateSearch::Start() {
  // The port is taken on the UI thread before the worker starts, so the search keeps the choice as
  // it stood when started.
  const PortChoice choice = m_connection.ChosenPort();
  m_session.SetControlsEnabled(false);
  m_session.StopWorkers();
  m_session.StartReader([this, choice] {
    Session& session = m_session;
    // The search ends early once m_readerRun is no longer 1; the outcome reads the same value to
    // tell a stopped search from one the modem never answered.
    const ProbeResult result = FindLineSettings(
        choice.name, [] { return std::unique_ptr<SerialDevice>(); }, choice.settings.stopBits, *session.m_clock,
        [&session] { return session.m_readerRun != 1; },
        [&session](const LineSettings& line) {
          session.Status().SetText(app_texts::RATE_SEARCH_TRY_PREFIX + LineSettingsShortText(line));
        });
    session.RunOnUi([this, &result, &choice] {
      if (result.openFailure) {
        m_session.Status().SetText(PortOpenFailedText(choice.name));
      } else if (!result.answeredAt) {
        m_session.Status().SetText(m_session.m_readerRun == 1 ? app_texts::RATE_SEARCH_NOT_FOUND
                                                              : app_texts::RATE_SEARCH_STOPPED);
      } else {
        // The lists get useSettings, while the status line names the answeredAt settings.
        m_connection.ChooseLineSettings(*result.useSettings);
        m_session.Status().SetText(app_texts::RATE_SEARCH_FOUND_PREFIX + LineSettingsShortText(*result.answeredAt) +
                                   app_texts::RATE_SEARCH_FOUND_SUFFIX);
      }
    });
    session.SetControlsEnabled(true);
  });
}
