#pragma once
#include <string>

// The link comN -> device in the COM-name map ($XDG_CONFIG_HOME/veskConfig/dosdevices/).
// An existing comN that is a dangling link is replaced; anything else there (a link to a
// device that exists, a file) belongs to someone else and is left alone. Only a link this
// object made, and that still points where it made it point, is removed.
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
  std::string m_path;
  std::string m_target;
};

// $XDG_CONFIG_HOME/veskConfig, $XDG_CONFIG_HOME defaulting to ~/.config.
std::string VeskConfigFolder();
