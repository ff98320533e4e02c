/*
 * Keeps the modem line busy while the reader runs. Before each exchange it waits m_keepAliveSleeps
 * steps of 100 ms, checking m_readerRun after every step. It then builds a fresh ModemClient for
 * one KeepAlive, pauses one step and drops the client. For example, 50 sleeps give about 5 s
 * between exchanges.
 */
#include "windows/keep_alive.h"

#include <memory>

#include "app/veskconfig_dlg.h"
#include "modem/modem_client.h"

namespace {

// Sleep step of the loop, and the pause after each exchange, ms.
constexpr int KEEP_ALIVE_STEP_MS = 100;

}  // namespace

void HoldLineWithKeepAlive(CveskConfigDlg* main) {
  for (;;) {
    for (int i = 0; i < main->m_keepAliveSleeps; ++i) {
      main->m_clock->SleepMs(KEEP_ALIVE_STEP_MS);
      // Stops waiting within one step once the reader is asked to stop.
      if (main->m_readerRun != 1) break;
    }
    if (main->m_readerRun != 1) return;
    main->m_client = std::make_unique<ModemClient>(main->m_port.get(), main->m_info.get(), main->m_status, main->m_clock);
    main->m_client->KeepAlive();
    main->m_clock->SleepMs(KEEP_ALIVE_STEP_MS);
    // The client lives only for the exchange, so m_client is empty while the loop sleeps.
    main->m_client.reset();
    if (main->m_readerRun != 1) return;
  }
}
