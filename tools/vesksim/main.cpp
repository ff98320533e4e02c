// vesksim: a virtual modem on a pseudo-terminal. It links comN to its device in the
// COM-name map, prints "COM<N> <device>" and serves until SIGINT or SIGTERM; SIGHUP restarts
// the modem (working settings reloaded from the state file, DEVICE START sent); SIGUSR1 starts
// a burst of events (--event-burst), whose end it reports on stdout.
#include <poll.h>
#include <signal.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <stdexcept>

#include "com_link.h"
#include "pseudo_terminal.h"
#include "sim_modem.h"
#include "sim_options.h"
#include "sim_state.h"

namespace {

int64_t NowUs() {
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// Writes what it can without blocking; the rest stays in `pending`.
bool Flush(int fd, std::vector<uint8_t>& pending) {
  while (!pending.empty()) {
    const ssize_t n = ::write(fd, pending.data(), pending.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN) return true;
      return false;
    }
    pending.erase(pending.begin(), pending.begin() + n);
  }
  return true;
}

int Fail(const std::string& message) {
  std::cerr << "vesksim: " << message << "\n";
  return 1;
}

// The state the modem starts with: the file's with the command line's overrides, or a new
// one (saved at once) when there is no file. Throws with the reason on an unreadable or
// malformed file and on one that cannot be written.
SimState StartState(const SimOptions& options, const std::string& statePath) {
  if (auto loaded = LoadSimState(statePath)) {
    SimState state = *loaded;
    if (options.coordinator) state.coordinator = *options.coordinator;
    if (options.routerCount) state.routers = GeneratedRouters(*options.routerCount);
    ApplySimIdentity(options.identity, state);
    return state;
  }
  SimState state = DefaultSimState(options.coordinator.value_or(true), options.routerCount.value_or(3));
  ApplySimIdentity(options.identity, state);
  std::error_code ec;
  const auto folder = std::filesystem::path(statePath).parent_path();
  if (!folder.empty()) std::filesystem::create_directories(folder, ec);
  std::string error;
  if (!SaveSimState(statePath, state, &error)) throw std::runtime_error(error);
  return state;
}

// Reads a signal that came: SIGHUP restarts the modem, SIGUSR1 starts a burst (its end to be
// reported); false for a signal that ends the program.
bool TakeSignal(int signalFd, SimModem& modem, bool& burstReported) {
  signalfd_siginfo info{};
  if (::read(signalFd, &info, sizeof info) != sizeof info) return true;
  if (info.ssi_signo == SIGHUP) {
    modem.Restart(0, NowUs());
  } else if (info.ssi_signo == SIGUSR1) {
    modem.StartBurst(NowUs());
    burstReported = false;
  } else {
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  SimOptions options;
  if (auto code = ParseSimOptions(argc, argv, options)) return *code;

  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  sigaddset(&signals, SIGHUP);
  sigaddset(&signals, SIGUSR1);
  sigprocmask(SIG_BLOCK, &signals, nullptr);
  const int signalFd = ::signalfd(-1, &signals, SFD_CLOEXEC | SFD_NONBLOCK);
  if (signalFd < 0) return Fail(std::string("signalfd: ") + std::strerror(errno));

  std::string statePath = options.statePath;
  // Not "com1.json": on Windows that name is the COM1 device whatever its folder.
  if (statePath.empty()) {
    statePath = VeskConfigFolder() + "/vesksim/modem-com" + std::to_string(options.comNumber) + ".json";
  }
  SimState state;
  try {
    state = StartState(options, statePath);
  } catch (const std::exception& e) {
    return Fail(e.what());
  }

  PseudoTerminal pty;
  std::string error;
  if (!pty.Open(&error)) return Fail(error);
  ComLink link;
  if (!link.Create(options.comNumber, pty.DevicePath(), &error)) return Fail(error);

  SimModem modem(state, options.faults, NowUs(),
                 [&statePath](const SimState& s, std::string* why) { return SaveSimState(statePath, s, why); });
  if (options.verbose) modem.SetLog([](const std::string& line) { std::cerr << line << "\n"; });

  std::cout << "COM" << options.comNumber << " " << pty.DevicePath() << std::endl;
  if (options.verbose) std::cerr << "state: " << statePath << "\nlink: " << link.Path() << "\n";

  std::vector<uint8_t> pending;
  bool burstReported = true;
  uint64_t discarded = 0;  // bytes the PC left unread when the line was full
  for (;;) {
    auto out = modem.TakeOutput(NowUs());
    pending.insert(pending.end(), out.begin(), out.end());
    if (!Flush(pty.MasterFd(), pending)) return Fail(std::string("write: ") + std::strerror(errno));
    if (!pending.empty()) {
      // The line is full: nobody reads it. A modem's UART keeps nothing for later either.
      discarded += pty.DiscardUnread();
      if (!Flush(pty.MasterFd(), pending)) return Fail(std::string("write: ") + std::strerror(errno));
    }
    if (!burstReported && !modem.BurstRunning() && pending.empty()) {
      std::cout << "burst: " << modem.BurstEventsSent() << " events sent, " << discarded << " bytes discarded unread"
                << std::endl;
      burstReported = true;
    }

    const auto wake = modem.NextWakeUs();
    timespec timeout{};
    timespec* timeoutPtr = nullptr;
    if (wake) {
      const int64_t waitUs = std::max<int64_t>(0, *wake - NowUs());
      timeout.tv_sec = waitUs / 1000000;
      timeout.tv_nsec = (waitUs % 1000000) * 1000;
      timeoutPtr = &timeout;
    }
    pollfd fds[2] = {{pty.MasterFd(), static_cast<short>(POLLIN | (pending.empty() ? 0 : POLLOUT)), 0},
                     {signalFd, POLLIN, 0}};
    if (::ppoll(fds, 2, timeoutPtr, nullptr) < 0) {
      if (errno == EINTR) continue;
      return Fail(std::string("poll: ") + std::strerror(errno));
    }
    if ((fds[1].revents & POLLIN) && !TakeSignal(signalFd, modem, burstReported)) break;
    if (fds[0].revents & POLLIN) {
      uint8_t buffer[4096];
      const ssize_t n = ::read(pty.MasterFd(), buffer, sizeof buffer);
      if (n > 0) {
        if (const auto line = pty.ReadPcLine()) modem.SetPcLine(line->baudRate, line->twoStopBits);
        modem.Receive(buffer, static_cast<size_t>(n), NowUs());
      }
    }
  }
  link.Remove();
  return 0;
}
