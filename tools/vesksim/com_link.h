#pragma once
#include <string>

// The link comN -> device in the COM-name map ($XDG_CONFIG_HOME/veskConfig/dosdevices/).
// Beside the link, comN.lock is held locked (an OFD write lock) by the vesksim that serves
// comN and records the device it linked; the port map skips a link whose lock file nobody
// holds. An existing comN is replaced when it is a dangling link, or when the lock
// is free and the link still points where the recorded vesksim made it point (that vesksim
// was killed, and its pseudo-terminal's number may now belong to another one). Anything else
// there (a running vesksim's link, a link someone else made to a device, a file) is left
// alone. Only a link this object made, and that still points where it made it point, is
// removed.
class ComLink {
 public:
  ComLink() = default;
  ~ComLink() { Remove(); }
  ComLink(const ComLink&) = delete;
  ComLink& operator=(const ComLink&) = delete;

  bool Create(int comNumber, const std::string& device, std::string* error);
  void Remove();
  const std::string& Path() const { return m_path; }

 private:
  void ReleaseLock();

  std::string m_path;
  std::string m_target;
  std::string m_lockPath;
  int m_lockFd = -1;
};

// $XDG_CONFIG_HOME/veskConfig, $XDG_CONFIG_HOME defaulting to ~/.config.
std::string VeskConfigFolder();
