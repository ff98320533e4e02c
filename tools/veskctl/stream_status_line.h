#pragma once
#include <mutex>
#include <string>

#include "core/status_line.h"
#include "ctl_output.h"

// The status line of veskctl: each new text is one UTF-8 line on stderr (and in the log); a
// text equal to the one before is not repeated. Quiet mode keeps them off stderr but keeps
// the last text, so that a failure can still be shown at the end. With several ports at once
// every line starts with its port's prefix ("COM3: "). The lines can be JSON instead.
class StreamStatusLine : public StatusLine {
 public:
  StreamStatusLine(CtlLog& log, bool quiet, std::string prefix = {})
      : m_log(log), m_quiet(quiet), m_prefix(std::move(prefix)) {}

  // --progress json: each text a JSON line of its own (progress lines, docs/json.md), with
  // the command and the port in it instead of the prefix.
  void UseJsonLines(std::string command, std::wstring port);

  void SetText(const std::wstring& text) override;
  // In quiet mode, prints the last text (the failure of the operation); otherwise nothing,
  // since it has been printed already.
  void ShowFailure();
  // A line of veskctl's own (a hint, a reason): shown like a status text but never repeated
  // away and never taken as the last text.
  void Note(const std::string& text, bool evenWhenQuiet = false);
  std::wstring Last() const;

 private:
  CtlLog& m_log;
  bool m_quiet;
  std::string m_prefix;
  mutable std::mutex m_mutex;
  std::wstring m_last;
  bool m_any = false;
  bool m_json = false;
  std::string m_command;
  std::wstring m_port;
  int m_step = 0;
};
