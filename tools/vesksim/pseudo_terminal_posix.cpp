/*
 * Opens a pseudo-terminal pair for the modem. The master side is made non-blocking for the
 * program's poll loop. The slave side is kept open in raw mode at 115200, so its current settings
 * can be read back and the bytes queued unread on it can be counted and flushed.
 */
#include <fcntl.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "pseudo_terminal.h"

PseudoTerminal::~PseudoTerminal() {
  if (m_slave >= 0) ::close(m_slave);
  if (m_master >= 0) ::close(m_master);
}

bool PseudoTerminal::Open(std::string* error) {
  auto fail = [&](const char* step) {
    if (error) *error = std::string(step) + ": " + std::strerror(errno);
    return false;
  };
  // If a later step fails, the descriptors opened so far stay in the members and the destructor
  // closes them.
  m_master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (m_master < 0) return fail("posix_openpt");
  if (::grantpt(m_master) != 0) return fail("grantpt");
  if (::unlockpt(m_master) != 0) return fail("unlockpt");
  char name[128];
  if (::ptsname_r(m_master, name, sizeof name) != 0) return fail("ptsname");
  m_devicePath = name;
  m_slave = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (m_slave < 0) return fail(name);
  termios raw{};
  if (::tcgetattr(m_slave, &raw) != 0) return fail("tcgetattr");
  ::cfmakeraw(&raw);
  ::cfsetspeed(&raw, B115200);
  if (::tcsetattr(m_slave, TCSANOW, &raw) != 0) return fail("tcsetattr");
  const int flags = ::fcntl(m_master, F_GETFL);
  if (flags < 0 || ::fcntl(m_master, F_SETFL, flags | O_NONBLOCK) != 0) return fail("fcntl");
  return true;
}

size_t PseudoTerminal::DiscardUnread() {
  int unread = 0;
  // FIONREAD on the slave counts the bytes waiting for the PC to read. If it fails, the count is
  // 0, but the flush still happens.
  if (::ioctl(m_slave, FIONREAD, &unread) != 0 || unread < 0) unread = 0;
  ::tcflush(m_slave, TCIFLUSH);
  return static_cast<size_t>(unread);
}

std::optional<PcLine> PseudoTerminal::ReadPcLine() const { return ReadTerminalLine(m_slave); }
