#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

// The line settings the PC has set on the pseudo-terminal's device.
struct PcLine {
  uint32_t baudRate = 0;
  bool twoStopBits = false;
};

// A pseudo-terminal: the modem works on the master side, the PC opens the slave device.
// The slave is held open and raw, so the PC end sees the bytes unchanged and a PC that
// closes its end does not hang the master up.
class PseudoTerminal {
 public:
  PseudoTerminal() = default;
  ~PseudoTerminal();
  PseudoTerminal(const PseudoTerminal&) = delete;
  PseudoTerminal& operator=(const PseudoTerminal&) = delete;

  // False with `error` set on failure.
  bool Open(std::string* error);
  int MasterFd() const { return m_master; }
  const std::string& DevicePath() const { return m_devicePath; }
  // Drops what the line holds unread: with no PC reading, a modem's bytes go nowhere.
  // Returns how many bytes were dropped (as far as the terminal tells).
  size_t DiscardUnread();
  // The rate and stop bits of the slave's current termios; nothing when unreadable.
  std::optional<PcLine> ReadPcLine() const;

 private:
  int m_master = -1;
  int m_slave = -1;
  std::string m_devicePath;
};

// TCGETS2 of a terminal (in its own file: <asm/termbits.h> clashes with <termios.h>).
std::optional<PcLine> ReadTerminalLine(int fd);
