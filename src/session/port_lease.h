#pragma once
#include <atomic>

class ModemClient;
class Session;

// The line for one operation, for the length of a scope: the port opened from the connection
// choice at the start (its text in the status line), released at the end. When the port's
// device had gone (unplugged) by then, the status line says so last, after the operation's
// own failure texts.
class PortLease {
 public:
  explicit PortLease(Session& session);
  ~PortLease();
  PortLease(const PortLease&) = delete;
  PortLease& operator=(const PortLease&) = delete;

  // True when the port was opened; otherwise the status line shows why not.
  bool Held() const { return m_held; }

 private:
  Session& m_session;
  bool m_held;
};

// The client of one command sequence on the session's port and record, the session's current
// client for the length of a scope. With `cancel`, no client is made if it is already set,
// as seen under the lock that guards the current client (a stop requested before the start).
class SessionClient {
 public:
  explicit SessionClient(Session& session, const std::atomic<int>* cancel = nullptr);
  ~SessionClient();
  SessionClient(const SessionClient&) = delete;
  SessionClient& operator=(const SessionClient&) = delete;

  explicit operator bool() const { return m_client != nullptr; }
  ModemClient& operator*() const { return *m_client; }
  ModemClient* operator->() const { return m_client; }

 private:
  Session& m_session;
  ModemClient* m_client = nullptr;  // owned by the session while this scope lasts
};
