/*
 * Starts vesksim as a child process, takes its stdout through a pipe and sends its stderr to a log
 * file in `folder`. The constructor blocks until the child's first stdout line arrives, up to five
 * seconds, and takes the device name from it. `Started()` is true only if that line parsed.
 * `ReceivedFrames` re-reads the log on each call. The destructor sends SIGTERM and waits for the
 * child to exit.
 */
#include "sim_modem_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>

// Passed to posix_spawn, so the child gets this process's environment.
extern char** environ;

namespace {

// How long vesksim may take to report its device.
constexpr int START_TIMEOUT_MS = 5000;

// Reads the first line the child writes, up to the deadline.
std::string ReadFirstLine(int fd, int timeoutMs) {
  // Reads one byte at a time so that nothing after the first newline is taken from the pipe. It
  // returns empty on timeout, end of file or read error, so a last line without a newline is
  // dropped.
  std::string line;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
    // The time left is worked out again on each pass, so poll timeouts and interrupted polls (`<=
    // 0`) loop back until this check ends the wait.
    if (left <= 0) return {};
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, static_cast<int>(left)) <= 0) continue;
    char c = 0;
    const ssize_t n = ::read(fd, &c, 1);
    if (n <= 0) return {};
    if (c == '\n') return line;
    line += c;
  }
}

}  // namespace

SimModemProcess::SimModemProcess(int comNumber, const std::string& folder, const std::vector<std::string>& options)
    : m_comNumber(comNumber), m_logPath(folder + "/vesksim" + std::to_string(comNumber) + ".log") {
  // The state file `vesksim<n>.json` goes in `folder` next to the log. `--verbose` makes the child
  // log the frames that `ReceivedFrames` looks for. Caller options come last.
  std::vector<std::string> args = {VESKSIM_PATH, "--com", std::to_string(comNumber), "--state",
                                   folder + "/vesksim" + std::to_string(comNumber) + ".json", "--verbose"};
  args.insert(args.end(), options.begin(), options.end());
  std::vector<char*> argv;
  // `data()` gives non-const pointers that stay valid while `args` lives, which covers the
  // posix_spawn call.
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  int out[2];
  // If this fails, `m_pid` stays -1 and `m_device` empty, so `Started()` is false and the
  // destructor does nothing.
  if (::pipe2(out, O_CLOEXEC) != 0) return;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  // The log is truncated on each start, so frames from an earlier run of the same COM number are
  // not counted.
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, m_logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const int spawned = ::posix_spawn(&m_pid, VESKSIM_PATH, &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  if (spawned != 0) {
    m_pid = -1;
    ::close(out[0]);
    return;
  }
  const std::string line = ReadFirstLine(out[0], START_TIMEOUT_MS);
  ::close(out[0]);
  // "COM<n> <device>"
  const std::string prefix = ComName() + " ";
  // This is a prefix test. For COM3 and the line "COM3 /dev/pts/4", `m_device` becomes
  // "/dev/pts/4"; any other line leaves it empty.
  if (line.rfind(prefix, 0) == 0) m_device = line.substr(prefix.size());
}

SimModemProcess::~SimModemProcess() {
  // Covers a failed pipe or spawn, where `m_pid` is -1.
  if (m_pid <= 0) return;
  ::kill(m_pid, SIGTERM);
  int status = 0;
  ::waitpid(m_pid, &status, 0);
}

std::vector<std::string> SimModemProcess::ReceivedFrames() const {
  std::vector<std::string> frames;
  std::ifstream log(m_logPath);
  std::string line;
  // A log line "< 3C 85 00 85 3E" yields "3C 85 00 85 3E"; lines with other starts are skipped.
  while (std::getline(log, line))
    if (line.rfind("< ", 0) == 0) frames.push_back(line.substr(2));
  return frames;
}
