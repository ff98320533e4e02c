#include "stream_status_line.h"

#include "core/text_convert.h"

void StreamStatusLine::SetText(const std::wstring& text) {
  std::lock_guard<std::mutex> guard(m_mutex);
  if (m_any && text == m_last) return;
  m_any = true;
  m_last = text;
  m_log.Line(m_prefix + ToUtf8(text), !m_quiet);
}

void StreamStatusLine::ShowFailure() {
  std::lock_guard<std::mutex> guard(m_mutex);
  // The log has had it already.
  if (m_quiet && m_any) m_log.Line(m_prefix + ToUtf8(m_last), true, false);
}

void StreamStatusLine::Note(const std::string& text, bool evenWhenQuiet) {
  std::lock_guard<std::mutex> guard(m_mutex);
  m_log.Line(m_prefix + text, !m_quiet || evenWhenQuiet);
}

std::wstring StreamStatusLine::Last() const {
  std::lock_guard<std::mutex> guard(m_mutex);
  return m_last;
}
