#pragma once
#include <mutex>
#include <ostream>
#include <string>

#include "core/status_line.h"

// The status line of veskctl: each new text is one UTF-8 line on a stream (stderr); a text
// equal to the one before is not repeated. Quiet mode prints nothing as it comes but keeps
// the last text, so that a failure can still be shown at the end.
class StreamStatusLine : public StatusLine {
 public:
  StreamStatusLine(std::ostream& stream, bool quiet) : m_stream(stream), m_quiet(quiet) {}

  void SetText(const std::wstring& text) override;
  // In quiet mode, prints the last text (the failure of the operation); otherwise nothing,
  // since it has been printed already.
  void ShowFailure();
  std::wstring Last() const;

 private:
  std::ostream& m_stream;
  bool m_quiet;
  mutable std::mutex m_mutex;
  std::wstring m_last;
  bool m_any = false;
};
