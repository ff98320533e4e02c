#pragma once
#include <pty.h>
#include <unistd.h>

#include <filesystem>
#include <string>

// A pseudo-terminal linked as comN in the home's COM-name map, for tests of the port list.
class LinkedPty {
 public:
  LinkedPty(const std::string& home, int number) {
    char name[128] = {};
    if (::openpty(&m_master, &m_slave, name, nullptr, nullptr) != 0) return;
    const std::string folder = home + "/veskConfig/dosdevices";
    std::filesystem::create_directories(folder);
    std::filesystem::create_symlink(name, folder + "/com" + std::to_string(number));
  }
  ~LinkedPty() {
    if (m_master >= 0) ::close(m_master);
    if (m_slave >= 0) ::close(m_slave);
  }
  LinkedPty(const LinkedPty&) = delete;
  LinkedPty& operator=(const LinkedPty&) = delete;

 private:
  int m_master = -1;
  int m_slave = -1;
};
