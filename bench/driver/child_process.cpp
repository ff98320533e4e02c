/*
 * Runs a program through posix_spawn with its stdout and stderr on pipes, and collects both while
 * the caller pumps. Pump reads what is ready, counts stdout lines and, once both pipes reach end
 * of file, reaps the child with wait4 for its exit code, end time and CPU time. Wait, PumpUntil
 * and Stop are loops over Pump and Reap; Start must come first, and the destructor calls Stop, so
 * a ChildProcess leaving scope ends its child.
 */
#include "child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

extern char** environ;

int64_t MonotonicUs(BenchClock::time_point t) {
  return std::chrono::duration_cast<std::chrono::microseconds>(t.time_since_epoch()).count();
}

ChildProcess::~ChildProcess() { Stop(); }

bool ChildProcess::Start(const std::vector<std::string>& args) {
  // posix_spawn takes mutable char pointers, hence the copy; argv[0] is also the path executed,
  // with no PATH search.
  std::vector<std::string> copy = args;
  std::vector<char*> argv;
  for (std::string& a : copy) argv.push_back(a.data());
  argv.push_back(nullptr);
  int outPipe[2];
  int errPipe[2];
  // O_CLOEXEC keeps these pipes out of other programs; the dup2 onto stdout and stderr leaves
  // those two open in the child.
  if (::pipe2(outPipe, O_CLOEXEC) != 0) {
    m_error = std::string("pipe: ") + std::strerror(errno);
    return false;
  }
  if (::pipe2(errPipe, O_CLOEXEC) != 0) {
    m_error = std::string("pipe: ") + std::strerror(errno);
    ::close(outPipe[0]);
    ::close(outPipe[1]);
    return false;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, outPipe[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, errPipe[1], STDERR_FILENO);
  m_started = BenchClock::now();
  const int rc = ::posix_spawn(&m_pid, copy[0].c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(outPipe[1]);
  ::close(errPipe[1]);
  // With the write ends closed above, reads here see end of file once the child side closes them;
  // the read ends are kept even when the spawn fails and are closed by Stop.
  m_outFd = outPipe[0];
  m_errFd = errPipe[0];
  if (rc != 0) {
    m_pid = -1;
    m_ended = true;
    m_error = args[0] + ": " + std::strerror(rc);
    return false;
  }
  m_lastOutLine = m_started;
  return true;
}

bool ChildProcess::Pump(int timeoutMs) {
  if (m_ended) return false;
  pollfd fds[2];
  int count = 0;
  for (int fd : {m_outFd, m_errFd})
    if (fd >= 0) fds[count++] = {fd, POLLIN, 0};
  if (count == 0) {
    Reap(true);
    return false;
  }
  if (::poll(fds, static_cast<nfds_t>(count), timeoutMs) < 0 && errno != EINTR) return true;
  for (int i = 0; i < count; ++i) {
    if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
    char buffer[65536];
    // At most 64 KiB per ready pipe per call; a read of 0 or a failure other than EINTR or EAGAIN
    // closes that pipe.
    const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
    if (n > 0) {
      if (fds[i].fd == m_outFd) {
        m_out.append(buffer, static_cast<size_t>(n));
        // Only complete lines count, and LastOutLine moves only when a newline arrives.
        const auto lines = static_cast<size_t>(std::count(buffer, buffer + n, '\n'));
        if (lines > 0) {
          m_outLines += lines;
          m_lastOutLine = BenchClock::now();
        }
      } else {
        m_err.append(buffer, static_cast<size_t>(n));
      }
      continue;
    }
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    int& fd = fds[i].fd == m_outFd ? m_outFd : m_errFd;
    ::close(fd);
    fd = -1;
  }
  if (m_outFd < 0 && m_errFd < 0) {
    Reap(true);
    return false;
  }
  return true;
}

void ChildProcess::Reap(bool block) {
  if (m_ended || m_pid <= 0) return;
  int status = 0;
  rusage usage{};
  const pid_t done = ::wait4(m_pid, &status, block ? 0 : WNOHANG, &usage);
  if (done != m_pid) return;
  m_endedAt = BenchClock::now();
  m_cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                 static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
  m_ended = true;
  // A death by signal maps to 128 plus its number: SIGTERM (15) gives 143.
  m_exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

bool ChildProcess::Wait(int timeoutMs) {
  const auto deadline = BenchClock::now() + std::chrono::milliseconds(timeoutMs);
  while (!m_ended) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - BenchClock::now()).count();
    if (left <= 0) return false;
    if (m_outFd < 0 && m_errFd < 0) {
      // Both pipes closed (a child that closed them itself): wait for the end by polling.
      Reap(false);
      if (!m_ended) ::usleep(1000);
      continue;
    }
    // Slices of at most 100 ms so the deadline is checked between reads.
    Pump(static_cast<int>(std::min<long long>(left, 100)));
  }
  return true;
}

void ChildProcess::Signal(int signal) {
  if (!m_ended && m_pid > 0) ::kill(m_pid, signal);
}

void ChildProcess::Stop() {
  if (!m_ended && m_pid > 0) {
    ::kill(m_pid, SIGTERM);
    // Wait keeps pumping, so output written while the child shuts down is still collected.
    if (!Wait(2000)) {
      ::kill(m_pid, SIGKILL);
      Reap(true);
    }
  }
  for (int* fd : {&m_outFd, &m_errFd}) {
    if (*fd >= 0) ::close(*fd);
    *fd = -1;
  }
}
