/*
 * Runs the vesksim program as a child process and reads from it through two pipes: its stdout
 * carries the one line naming the device it made for a COM number, and its stderr carries its log.
 * Start spawns it by argv with both pipes attached, then blocks until that line arrives or a 60 s
 * deadline passes. Log drains stderr into m_log without blocking, and CountRequests searches what
 * Log has gathered. Stop ends the child, reaps it and closes both pipes; the destructor calls
 * Stop.
 */
#include "vesksim_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>

extern char** environ;

// Empty when VESKSIM_PATH was not defined at build time, and Start treats an empty path as not
// built.
std::string VesksimPath() {
#ifdef VESKSIM_PATH
  return VESKSIM_PATH;
#else
  return {};
#endif
}

bool VesksimProcess::Start(int comNumber, const std::string& statePath, const std::vector<std::string>& extra) {
  const std::string program = VesksimPath();
  if (program.empty()) {
    m_error = "vesksim was not built";
    return false;
  }
  std::vector<std::string> args{program, "--com", std::to_string(comNumber), "--state", statePath};
  args.insert(args.end(), extra.begin(), extra.end());
  std::vector<char*> argv;
  // Each argv entry points into args, so args must outlive the spawn; the trailing null ends the
  // list.
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  int pipeFds[2];
  int logFds[2];
  // O_CLOEXEC keeps these pipe ends out of the child's program, which inherits only the dup2
  // copies placed on its stdout and stderr.
  if (::pipe2(pipeFds, O_CLOEXEC) != 0 || ::pipe2(logFds, O_CLOEXEC) != 0) {
    m_error = std::string("pipe: ") + std::strerror(errno);
    return false;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, logFds[1], STDERR_FILENO);
  const int rc = ::posix_spawn(&m_pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipeFds[1]);
  ::close(logFds[1]);
  // The parent closes its write ends first, so a read returns end of file once the child exits.
  // The read ends are stored before rc is checked, so Stop also closes them when the spawn failed.
  m_stdout = pipeFds[0];
  // stderr is set non-blocking just below, so Log can drain whatever is there and return when a
  // read finds nothing.
  m_stderr = logFds[0];
  ::fcntl(m_stderr, F_SETFL, ::fcntl(m_stderr, F_GETFL) | O_NONBLOCK);
  if (rc != 0) {
    m_pid = -1;
    m_error = std::string("posix_spawn: ") + std::strerror(rc);
    return false;
  }

  // The first line: "COM<N> <device>".
  std::string line;
  // A bound for a vesksim that hangs; a sanitized one takes 8 s to start on a loaded machine.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  // Reads until a newline arrives. A poll timeout or interruption only rechecks the deadline, and
  // end of file or a read error ends the wait.
  while (line.find('\n') == std::string::npos) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    pollfd fd{m_stdout, POLLIN, 0};
    if (::poll(&fd, 1, static_cast<int>(left.count())) <= 0) continue;
    char buffer[256];
    const ssize_t n = ::read(m_stdout, buffer, sizeof buffer);
    if (n <= 0) break;
    line.append(buffer, static_cast<size_t>(n));
  }
  // Only the first line counts: with comNumber 5 and the line "COM5 X\n", the device is "X".
  const std::string prefix = "COM" + std::to_string(comNumber) + " ";
  const size_t end = line.find('\n');
  if (end == std::string::npos || line.compare(0, prefix.size(), prefix) != 0) {
    // Log is read before Stop closes the stderr pipe, so the error text carries what the child
    // wrote.
    m_error = "vesksim did not announce its port: '" + line + "' " + Log();
    Stop();
    return false;
  }
  m_device = line.substr(prefix.size(), end - prefix.size());
  return true;
}

void VesksimProcess::Stop() {
  // SIGTERM is followed by a blocking waitpid that reaps the child. The pid is then cleared, so a
  // second Stop, such as the destructor's, sends nothing.
  if (m_pid > 0) {
    ::kill(m_pid, SIGTERM);
    int status = 0;
    ::waitpid(m_pid, &status, 0);
    m_pid = -1;
  }
  // Both descriptors are left at -1, so a later call never closes them again.
  for (int* fd : {&m_stdout, &m_stderr}) {
    if (*fd >= 0) ::close(*fd);
    *fd = -1;
  }
}

void VesksimProcess::Signal(int signal) {
  if (m_pid > 0) ::kill(m_pid, signal);
}

const std::string& VesksimProcess::Log() {
  char buffer[4096];
  ssize_t n = 0;
  // Stops at end of file, or when the non-blocking read finds nothing; m_log keeps growing across
  // calls.
  while (m_stderr >= 0 && (n = ::read(m_stderr, buffer, sizeof buffer)) > 0)
    m_log.append(buffer, static_cast<size_t>(n));
  return m_log;
}

int VesksimProcess::CountRequests(const std::string& frameStart) {
  const std::string needle = "< " + frameStart;
  const std::string& log = Log();
  int count = 0;
  // A match counts only at the start of a line. With "3C 0A", the log "< 3C 0A 01\nx < 3C 0A\n"
  // gives 1. The search resumes after each match, so matches never overlap.
  for (size_t at = 0; (at = log.find(needle, at)) != std::string::npos; at += needle.size())
    if (at == 0 || log[at - 1] == '\n') ++count;
  return count;
}
