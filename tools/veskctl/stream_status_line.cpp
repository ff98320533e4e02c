/*
 * Formats each status text or note as a plain or JSON line and hands it to the log under one
 * mutex. It keeps the last progress text and the step count, which ShowFailure reuses.
 */
#include "stream_status_line.h"

#include <nlohmann/json.hpp>

#include "core/text_convert.h"

namespace {

// A progress line: the envelope's schema, command and port, then what it tells.
std::string JsonLine(const std::string& command, const std::wstring& port, const char* key, const std::string& text,
                     int step) {
  nlohmann::json line = {{"schema", 1}, {"command", command}, {key, text}};
  if (!port.empty()) line["port"] = ToUtf8(port);
  if (step > 0) line["step"] = step;
  return line.dump();
}

}  // namespace

void StreamStatusLine::UseJsonLines(std::string command, std::wstring port) {
  std::lock_guard<std::mutex> guard(m_mutex);
  m_json = true;
  m_command = std::move(command);
  m_port = std::move(port);
}

// m_any lets the very first text through even when it is empty; only printed progress lines take
// the next step, so a repeated text uses up no step number.
void StreamStatusLine::SetText(const std::wstring& text) {
  std::lock_guard<std::mutex> guard(m_mutex);
  if (m_any && text == m_last) return;
  m_any = true;
  m_last = text;
  if (m_json)
    m_log.Line(JsonLine(m_command, m_port, "progress", ToUtf8(text), ++m_step), !m_quiet);
  else
    m_log.Line(m_prefix + ToUtf8(text), !m_quiet);
}

void StreamStatusLine::ShowFailure() {
  std::lock_guard<std::mutex> guard(m_mutex);
  // The log has had it already.
  if (!m_quiet || !m_any) return;
  // The failure line repeats the step number of the last progress line instead of taking a new
  // one, and it is shown although the run is quiet.
  if (m_json)
    m_log.Line(JsonLine(m_command, m_port, "progress", ToUtf8(m_last), m_step), true, false);
  else
    m_log.Line(m_prefix + ToUtf8(m_last), true, false);
}

void StreamStatusLine::Note(const std::string& text, bool evenWhenQuiet) {
  std::lock_guard<std::mutex> guard(m_mutex);
  if (m_json)
    m_log.Line(JsonLine(m_command, m_port, "note", text, 0), !m_quiet || evenWhenQuiet);
  else
    m_log.Line(m_prefix + text, !m_quiet || evenWhenQuiet);
}

std::wstring StreamStatusLine::Last() const {
  std::lock_guard<std::mutex> guard(m_mutex);
  return m_last;
}
