// veskctl's handling of Ctrl-C, SIGTERM, SIGHUP and SIGQUIT in a child process: the first
// signal only asks for a stop (the process goes on), a second one ends the process at once
// with its exit status. A command may take SIGHUP for itself; SIGPIPE is ignored.
// The signals are sent to the process, as Ctrl-C and kill send them; a thread of its own takes
// them, so the child waits (bounded) until the request shows.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <functional>
#include <thread>

#include "core/stop_request.h"
#include "stop_signals.h"

namespace {

// A bound for a signal that never arrives, not a measure: the request normally shows at once.
bool RequestShows(const StopRequest& stop) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!stop.Requested() && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return stop.Requested();
}

TEST(StopSignalsTest, FirstSignalOnlyAsksForAStopSecondEndsAtOnce) {
  struct Case {
    int first;
    int second;
    int exitStatus;
  };
  for (const Case& c : {Case{SIGINT, SIGINT, 130}, Case{SIGTERM, SIGINT, 130}, Case{SIGINT, SIGTERM, 143},
                        Case{SIGHUP, SIGINT, 130}, Case{SIGQUIT, SIGHUP, 129}, Case{SIGHUP, SIGQUIT, 131}}) {
    SCOPED_TRACE(std::to_string(c.first) + " then " + std::to_string(c.second));
    int report[2];
    ASSERT_EQ(pipe(report), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(report[0]);
      StopRequest stop;
      InstallStopSignals(stop);
      kill(getpid(), c.first);
      // Still running: tell what the first signal did.
      const char seen = RequestShows(stop) && stop.Cause() == c.first ? 'y' : 'n';
      if (write(report[1], &seen, 1) != 1) _exit(98);
      kill(getpid(), c.second);
      std::this_thread::sleep_for(std::chrono::seconds(30));
      _exit(99);  // not reached: the second signal ends the process
    }
    close(report[1]);
    char seen = 0;
    EXPECT_EQ(read(report[0], &seen, 1), 1);
    close(report[0]);
    EXPECT_EQ(seen, 'y');
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), c.exitStatus);
  }
}

// Runs `body` in a child with the stop signals installed; the child's one-byte answer.
char InChild(const std::function<char(StopRequest&)>& body) {
  int report[2];
  EXPECT_EQ(pipe(report), 0);
  const pid_t pid = fork();
  EXPECT_GE(pid, 0);
  if (pid == 0) {
    close(report[0]);
    StopRequest stop;
    InstallStopSignals(stop);
    const char answer = body(stop);
    _exit(write(report[1], &answer, 1) == 1 ? 0 : 98);
  }
  close(report[1]);
  char answer = 0;
  EXPECT_EQ(read(report[0], &answer, 1), 1);
  close(report[0]);
  int status = 0;
  EXPECT_EQ(waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  return answer;
}

TEST(StopSignalsTest, ACommandThatTakesTheHangUpGetsItInsteadOfAStop) {
  const char answer = InChild([](StopRequest& stop) {
    std::atomic<int> hangUps{0};
    TakeHangUpSignal([&hangUps] { ++hangUps; });
    kill(getpid(), SIGHUP);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (hangUps == 0 && std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (hangUps != 1 || stop.Requested()) return 'a';
    TakeHangUpSignal({});  // given back: the next one asks for a stop
    kill(getpid(), SIGHUP);
    if (!RequestShows(stop) || stop.Cause() != SIGHUP || hangUps != 1) return 'b';
    return 'y';
  });
  EXPECT_EQ(answer, 'y');
}

TEST(StopSignalsTest, AClosedPipeFailsTheWriteAndEndsNothing) {
  const char answer = InChild([](StopRequest& stop) {
    int fds[2];
    if (pipe(fds) != 0) return 'p';
    close(fds[0]);
    const bool failed = write(fds[1], "x", 1) == -1 && errno == EPIPE;
    close(fds[1]);
    return failed && !stop.Requested() ? 'y' : 'n';
  });
  EXPECT_EQ(answer, 'y');
}

}  // namespace
