/*
 * Runs ser2net as a child process for the end-to-end tests. The constructor picks two free
 * loopback ports and writes a YAML file that puts the device behind both. It then spawns the
 * server with its output going to a log, and polls /proc/net/tcp until both ports listen, the
 * child exits or the bound passes. m_started is set only on success; on failure, m_report holds
 * the log. Kill, the destructor and the failed start all end the process through Reap, which sets
 * m_pid to -1 so that later calls do nothing.
 */
#include "ser2net_process.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

extern char** environ;

namespace {

// The bound for a start that never ends (a loaded machine is slow); the wait ends as soon as
// both ports listen.
constexpr int START_BOUND_MS = 30000;

// True when a socket of this machine listens on 127.0.0.1:port (from /proc/net/tcp).
bool Listening(uint16_t port) {
  std::ifstream in("/proc/net/tcp");
  char wanted[32];
  // The kernel lists the loopback address as 0100007F, followed by the port as four uppercase hex
  // digits. For example, port 5000 gives "0100007F:1388".
  std::snprintf(wanted, sizeof wanted, "0100007F:%04X", port);
  std::string line;
  std::getline(in, line);  // the heading
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string slot, local, remote, state;
    fields >> slot >> local >> remote >> state;
    if (local == wanted && state == "0A") return true;  // TCP_LISTEN
  }
  return false;
}

}  // namespace

// Binding port 0 lets the kernel choose a port, and getsockname reads the choice back. Closing
// frees the port again, so two calls may return the same one. Returns 0 on any failure.
uint16_t FreeLoopbackPort() {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return 0;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = 0;
  socklen_t size = sizeof address;
  uint16_t port = 0;
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) == 0)
    port = ntohs(address.sin_port);
  close(fd);
  return port;
}

Ser2netProcess::Ser2netProcess(const std::string& folder, const std::string& device) : m_device(device) {
  m_rfc2217Port = FreeLoopbackPort();
  m_tcpPort = FreeLoopbackPort();
  while (m_tcpPort == m_rfc2217Port && m_tcpPort != 0) m_tcpPort = FreeLoopbackPort();
  const std::string config = folder + "/ser2net.yaml";
  {
    std::ofstream out(config);
    out << "connection: &modem-rfc2217\n"
        << "  accepter: telnet(rfc2217),tcp,127.0.0.1," << m_rfc2217Port << "\n"
        << "  connector: serialdev," << device << ",115200n81,local\n"
        << "connection: &modem-raw\n"
        << "  accepter: tcp,127.0.0.1," << m_tcpPort << "\n"
        << "  connector: serialdev," << device << ",115200n81,local\n";
  }
  m_logPath = folder + "/ser2net.log";
  std::vector<std::string> args{SER2NET_PATH, "-n", "-c", config, "-P", folder + "/ser2net.pid"};
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // In the child, stdin reads /dev/null, and stdout and stderr both go to the log. The log is
  // truncated at each start and becomes m_report if the start fails.
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, m_logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  if (posix_spawn(&m_pid, SER2NET_PATH, &actions, nullptr, argv.data(), environ) != 0) m_pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  const auto bound = std::chrono::steady_clock::now() + std::chrono::milliseconds(START_BOUND_MS);
  while (!(Listening(m_rfc2217Port) && Listening(m_tcpPort))) {
    // The wait ends when the spawn failed, the bound passed, or the child has exited. In the last
    // case, this waitpid has already reaped the child.
    if (m_pid < 0 || std::chrono::steady_clock::now() > bound || waitpid(m_pid, nullptr, WNOHANG) == m_pid) {
      if (m_pid > 0) kill(m_pid, SIGKILL);
      // After the child was reaped above, Reap's waitpid fails instead of returning 0, which ends
      // its loop at once.
      Reap(START_BOUND_MS);
      std::ifstream log(m_logPath);
      std::stringstream output;
      output << log.rdbuf();
      m_report = "ser2net (" + std::string(SER2NET_PATH) + ") does not listen on " + std::to_string(m_rfc2217Port) +
                 " and " + std::to_string(m_tcpPort) + ": " + output.str();
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  m_started = true;
}

Ser2netProcess::~Ser2netProcess() {
  if (m_pid < 0) return;
  kill(m_pid, SIGTERM);
  Reap(START_BOUND_MS);
}

void Ser2netProcess::Kill() {
  if (m_pid < 0) return;
  kill(m_pid, SIGKILL);
  Reap(START_BOUND_MS);
}

void Ser2netProcess::Reap(int boundMs) {
  if (m_pid < 0) return;
  const auto bound = std::chrono::steady_clock::now() + std::chrono::milliseconds(boundMs);
  // With WNOHANG, waitpid returns 0 while the child runs, its pid once reaped, and -1 on error.
  // Anything but 0 ends the poll.
  while (waitpid(m_pid, nullptr, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > bound) {
      kill(m_pid, SIGKILL);
      waitpid(m_pid, nullptr, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  m_pid = -1;
}

bool Ser2netProcess::HoldsTheDevice() const {
  std::error_code error;
  // canonical resolves symlinks in the device path, so the comparison meets the absolute targets
  // of the /proc fd links. A missing device counts as not held.
  const auto device = std::filesystem::canonical(m_device, error);
  if (error) return false;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/" + std::to_string(m_pid) + "/fd", error)) {
    std::error_code linkError;
    if (std::filesystem::read_symlink(entry.path(), linkError) == device) return true;
  }
  return false;
}

bool Ser2netProcess::WaitUntilTheDeviceIsClosed(int boundMs) const {
  const auto bound = std::chrono::steady_clock::now() + std::chrono::milliseconds(boundMs);
  // With no process (m_pid is -1 after Reap), the device counts as closed at once.
  while (m_pid > 0 && HoldsTheDevice()) {
    if (std::chrono::steady_clock::now() > bound) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}
