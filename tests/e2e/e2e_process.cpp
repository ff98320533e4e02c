/*
 * Starts the end-to-end tests' programs with posix_spawn and an argument vector, their stdin on
 * /dev/null and their stdout and stderr on pipes or files, and reads what they print.
 * RunningProgram holds the pid and the pipes' read ends; WaitForErrLine and Finish both drain the
 * pipes through Collect, and Signal records the moment a signal was sent. Finish reaps the child
 * and sets m_pid to -1, so the destructor only kills a program that is still running. RunProgram
 * is a RunningProgram finished at once, SimProcess starts vesksim and parses its first line, and
 * TempFolder gives a folder that is removed on destruction.
 */
#include "e2e_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// An extra entry replaces any inherited entry whose text up to and including '=' is the same:
// "HOME=/x" drops "HOME=/root" but keeps "HOMEDIR=/y". The extra entries are appended after the
// inherited ones.
std::vector<std::string> Environment(const std::vector<std::string>& extra) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    bool replaced = false;
    for (const auto& x : extra)
      if (entry.compare(0, x.find('=') + 1, x, 0, x.find('=') + 1) == 0) replaced = true;
    if (!replaced) env.push_back(entry);
  }
  env.insert(env.end(), extra.begin(), extra.end());
  return env;
}

// The pointers point into `strings`, which must outlive them and stay unchanged; the null pointer
// at the end is the terminator that argv and envp need.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (auto& s : strings) pointers.push_back(s.data());
  pointers.push_back(nullptr);
  return pointers;
}

pid_t Spawn(const std::string& path, const std::vector<std::string>& args, const std::vector<std::string>& extraEnv,
            posix_spawn_file_actions_t* actions) {
  std::vector<std::string> argv{path};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<std::string> env = Environment(extraEnv);
  auto argp = Pointers(argv);
  auto envp = Pointers(env);
  pid_t pid = -1;
  // posix_spawn, not posix_spawnp, so `path` is used as given and PATH is not searched; argv[0] is
  // that same path.
  if (posix_spawn(&pid, path.c_str(), actions, nullptr, argp.data(), envp.data()) != 0) return -1;
  return pid;
}

// The state and signal lines of /proc/<pid>/status: pending, blocked, ignored and caught
// signals as the system holds them.
std::string SignalLines(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string line, lines;
  // rfind(prefix, 0) == 0 is a prefix test; "Sig" catches SigQ, SigPnd, SigBlk, SigIgn and SigCgt.
  while (std::getline(in, line))
    if (line.rfind("State:", 0) == 0 || line.rfind("Sig", 0) == 0 || line.rfind("ShdPnd:", 0) == 0)
      lines += line + "\n";
  return lines;
}

// A program ended by a signal has no exit code, so it maps to -1.
int ExitStatus(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }

// Uses the steady clock, so only differences between two readings mean anything.
int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch()).count();
}

}  // namespace

ProgramResult RunProgram(const std::string& path, const std::vector<std::string>& args,
                         const std::vector<std::string>& environment, int timeoutMs, const std::string& stdoutPath) {
  return RunningProgram(path, args, environment, stdoutPath).Finish(timeoutMs);
}

RunningProgram::RunningProgram(const std::string& path, const std::vector<std::string>& args,
                               const std::vector<std::string>& environment, const std::string& stdoutPath) {
  int outPipe[2], errPipe[2];
  // Both pipes are close-on-exec, so the child keeps only the ends that are dup2'ed onto its 1 and
  // 2. If either pipe fails, m_pid stays -1 and Finish returns the default result with exit code
  // -1.
  if (pipe2(outPipe, O_CLOEXEC) != 0) return;
  if (pipe2(errPipe, O_CLOEXEC) != 0) {
    close(outPipe[0]);
    close(outPipe[1]);
    return;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (stdoutPath.empty())
    posix_spawn_file_actions_adddup2(&actions, outPipe[1], 1);
  else
    posix_spawn_file_actions_addopen(&actions, 1, stdoutPath.c_str(), O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, errPipe[1], 2);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  m_pid = Spawn(path, args, environment, &actions);
  posix_spawn_file_actions_destroy(&actions);
  // The parent drops its write ends; once the child and its descendants have exited, read() then
  // returns 0 and Collect closes that stream.
  close(outPipe[1]);
  close(errPipe[1]);
  m_fds[0] = outPipe[0];
  m_fds[1] = errPipe[0];
}

RunningProgram::~RunningProgram() {
  for (int& fd : m_fds)
    if (fd >= 0) close(fd);
  if (m_pid > 0) {
    kill(m_pid, SIGKILL);
    waitpid(m_pid, nullptr, 0);
  }
}

bool RunningProgram::Collect(int waitMs) {
  pollfd fds[2] = {{m_fds[0], POLLIN, 0}, {m_fds[1], POLLIN, 0}};
  if (m_fds[0] < 0 && m_fds[1] < 0) return false;
  // An interrupted poll returns true, so callers go round again; any other poll error ends
  // collection.
  if (poll(fds, 2, waitMs) < 0) return errno == EINTR;
  std::string* sinks[2] = {&m_result.out, &m_result.err};
  for (int i = 0; i < 2; ++i) {
    if (m_fds[i] < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
    char buffer[4096];
    const ssize_t n = read(m_fds[i], buffer, sizeof buffer);
    if (n > 0) {
      sinks[i]->append(buffer, static_cast<size_t>(n));
    } else {
      close(m_fds[i]);
      m_fds[i] = -1;
    }
  }
  return m_fds[0] >= 0 || m_fds[1] >= 0;
}

bool RunningProgram::WaitForErrLine(const std::string& line, int boundMs) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(boundMs);
  for (;;) {
    // The leading "\n" lets a match on err's first line count, and the trailing "\n" keeps a
    // half-written line from matching: for line "ready", err "ready\n" matches, but "ready" alone
    // and "not ready\n" do not.
    if (("\n" + m_result.err).find("\n" + line + "\n") != std::string::npos) return true;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0 || !Collect(static_cast<int>(left))) return false;
  }
}

void RunningProgram::Signal(int signal) {
  // What it printed up to now: a failure report then says whether it was still waiting.
  Collect(0);
  m_signalledAtMs = NowMs();
  const int sent = m_pid > 0 ? kill(m_pid, signal) : -1;
  // errno is saved at once, before the string building and the /proc read below can change it.
  const int sendError = errno;
  m_signalReport = "kill(" + std::to_string(m_pid) + ", " + std::to_string(signal) + ") = " + std::to_string(sent) +
                   (sent != 0 ? std::string(" (") + std::strerror(sendError) + ")" : "") + "\n" + SignalLines(m_pid) +
                   "stderr until then:\n" + m_result.err;
}

ProgramResult RunningProgram::Finish(int boundMs) {
  if (m_pid < 0) return m_result;
  const auto deadline = Clock::now() + std::chrono::milliseconds(boundMs);
  bool killed = false;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    // Past the deadline, SIGKILL is sent once; the loop then keeps collecting in 100 ms polls
    // until both streams close, so whatever was printed before the kill is kept.
    if (left <= 0 && !killed) {
      kill(m_pid, SIGKILL);
      killed = true;
    }
    if (!Collect(left > 0 ? static_cast<int>(left) : 100)) break;
  }
  int status = 0;
  waitpid(m_pid, &status, 0);
  if (m_signalledAtMs >= 0) m_msFromSignal = NowMs() - m_signalledAtMs;
  m_pid = -1;
  // A killed program reports -1 even if it happened to exit on its own first.
  m_result.exitCode = killed ? -1 : ExitStatus(status);
  return m_result;
}

TempFolder::TempFolder() {
  const char* base = std::getenv("TMPDIR");
  std::string pattern = std::string(base && *base ? base : "/tmp") + "/vesk_e2e_XXXXXX";
  // mkdtemp fills in the XXXXXX in place; on failure m_path stays empty and the destructor removes
  // nothing. An empty TMPDIR counts as unset.
  if (mkdtemp(pattern.data())) m_path = pattern;
}

TempFolder::~TempFolder() {
  std::error_code ec;
  // The error_code overload keeps remove_all from throwing inside a destructor.
  if (!m_path.empty()) std::filesystem::remove_all(m_path, ec);
}

SimProcess::SimProcess(const std::string& configHome, const std::vector<std::string>& args) {
  // Several modems may share one configuration folder: each has a log of its own.
  static std::atomic<int> count{0};
  // The static counter numbers the logs across all SimProcess objects, so two simulators in one
  // folder do not write to the same file.
  m_logPath = configHome + "/vesksim-" + std::to_string(++count) + ".log";
  int outPipe[2];
  if (pipe2(outPipe, O_CLOEXEC) != 0) return;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, outPipe[1], 1);
  posix_spawn_file_actions_addopen(&actions, 2, m_logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  m_pid = Spawn(VESKSIM_PATH, args, {"XDG_CONFIG_HOME=" + configHome}, &actions);
  posix_spawn_file_actions_destroy(&actions);
  close(outPipe[1]);
  m_stdout = outPipe[0];
  if (m_pid < 0) return;
  // Its first line: "COM<N> <device>". The bound is for a vesksim that hangs; a sanitized one
  // takes 8 s to start on a loaded machine.
  std::string line;
  const auto deadline = Clock::now() + std::chrono::seconds(60);
  while (line.find('\n') == std::string::npos && Clock::now() < deadline) {
    pollfd fd{m_stdout, POLLIN, 0};
    // Short polls let the 60-second deadline be checked while nothing arrives.
    if (poll(&fd, 1, 100) <= 0) continue;
    char c;
    // One byte at a time, so nothing after the first newline is taken from the pipe; end of file
    // or an error stops the wait.
    if (read(m_stdout, &c, 1) != 1) break;
    line += c;
  }
  const auto space = line.find(' ');
  const auto end = line.find('\n');
  // For "COM1 /dev/pts/5\n" the space is at 4 and the newline at 15, giving "COM1" and the 10
  // characters "/dev/pts/5". Without both, m_device stays empty and Started() is false.
  if (space == std::string::npos || end == std::string::npos) return;
  m_comName = line.substr(0, space);
  m_device = line.substr(space + 1, end - space - 1);
}

SimProcess::~SimProcess() {
  Stop();
  if (m_stdout >= 0) close(m_stdout);
}

int SimProcess::Stop(int signal) {
  if (m_pid < 0) return -1;
  kill(m_pid, signal);
  int status = 0;
  waitpid(m_pid, &status, 0);
  // After an explicit Stop, m_pid is -1, so the destructor's own Stop returns -1 at once without
  // signalling again.
  m_pid = -1;
  return ExitStatus(status);
}

std::string SimProcess::Log() const {
  std::ifstream in(m_logPath);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}
