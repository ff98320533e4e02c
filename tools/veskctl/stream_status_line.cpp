#include "stream_status_line.h"

#include "core/text_convert.h"

void StreamStatusLine::SetText(const std::wstring& text) {
  std::lock_guard<std::mutex> guard(m_mutex);
  if (m_any && text == m_last) return;
  m_any = true;
  m_last = text;
  if (!m_quiet) m_stream << ToUtf8(text) << std::endl;
}

void StreamStatusLine::ShowFailure() {
  std::lock_guard<std::mutex> guard(m_mutex);
  if (m_quiet && m_any) m_stream << ToUtf8(m_last) << std::endl;
}

std::wstring StreamStatusLine::Last() const {
  std::lock_guard<std::mutex> guard(m_mutex);
  return m_last;
}
