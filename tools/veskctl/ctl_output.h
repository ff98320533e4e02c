#pragma once
#include <fstream>
#include <mutex>
#include <ostream>
#include <string>

// Stdout of veskctl. Each text is written whole and flushed under a lock, so that the
// results of several ports never mix; a write that fails is remembered with its reason.
class CtlOutput {
 public:
  explicit CtlOutput(std::ostream& out) : m_out(out) {}
  // False when this or an earlier write failed.
  bool Write(const std::string& text);
  bool Failed() const;
  std::string FailureReason() const;

 private:
  std::ostream& m_out;
  mutable std::mutex m_mutex;
  bool m_failed = false;
  std::string m_reason;
};

// Stderr of veskctl and the --log file: every line goes to the file (appended, each with its
// local time in ISO 8601), and to stderr unless the caller keeps it off (--quiet).
class CtlLog {
 public:
  explicit CtlLog(std::ostream& err) : m_err(err) {}
  // Opens the log file for appending; false with the system's reason.
  bool OpenFile(const std::string& path, std::string* reason);
  void Line(const std::string& text, bool toStderr = true, bool toFile = true);

 private:
  std::ostream& m_err;
  std::mutex m_mutex;
  std::ofstream m_file;
};
