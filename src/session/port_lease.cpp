/*
 * Scope guards on the session: PortLease opens the port and releases it when the scope ends, and
 * SessionClient sets the session's current client under m_clientLock and clears it again.
 */
#include "session/port_lease.h"

#include "core/status_line.h"
#include "modem/modem_client.h"
#include "modem/operation_texts.h"
#include "session/session.h"

PortLease::PortLease(Session& session) : m_session(session), m_held(session.OpenPort() == 0) {}

PortLease::~PortLease() {
  // This also runs when opening failed; ReleasePort then finds no port and returns false, so no
  // text is set.
  if (m_session.ReleasePort()) m_session.Status().SetText(operation_texts::DEVICE_GONE);
}

SessionClient::SessionClient(Session& session, const std::atomic<int>* cancel) : m_session(session) {
  std::lock_guard<std::mutex> lock(session.m_clientLock);
  if (cancel && *cancel != 0) return;
  if (!session.m_port) return;  // made only on an open port
  session.m_client =
      std::make_unique<ModemClient>(*session.m_port, session.m_info, *session.m_status, *session.m_clock);
  m_client = session.m_client.get();
}

SessionClient::~SessionClient() {
  if (!m_client) return;
  std::lock_guard<std::mutex> lock(m_session.m_clientLock);
  m_session.m_client.reset();
}
