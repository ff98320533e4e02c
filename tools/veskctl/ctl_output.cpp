/*
 * Implements the stdout writer and the stderr/log writer used by every port thread. Each call
 * holds its object's mutex, so texts from several ports never interleave. A failed write is
 * latched in m_failed with the errno text, or a fixed text when errno is zero, and every later
 * Write returns false without writing.
 */
#include "ctl_output.h"

#include <cerrno>
#include <system_error>

#include "core/clock.h"
#include "core/text_convert.h"
#include "core/utc_offset.h"
#include "ctl_texts.h"
#include "output_format.h"

bool CtlOutput::Write(const std::string& text) {
  std::lock_guard<std::mutex> guard(m_mutex);
  if (m_failed) return false;
  // Cleared first so that a value left by an earlier call is never reported as this write's
  // reason.
  errno = 0;
  m_out << text;
  m_out.flush();
  if (!m_out) {
    const int err = errno;
    m_failed = true;
    m_reason = err != 0 ? std::generic_category().message(err) : ToUtf8(ctl_texts::OUTPUT_REFUSED);
    m_out.clear();
  }
  return !m_failed;
}

bool CtlOutput::Failed() const {
  std::lock_guard<std::mutex> guard(m_mutex);
  return m_failed;
}

std::string CtlOutput::FailureReason() const {
  std::lock_guard<std::mutex> guard(m_mutex);
  return m_reason;
}

bool CtlLog::OpenFile(const std::string& path, std::string* reason) {
  std::lock_guard<std::mutex> guard(m_mutex);
  errno = 0;
  m_file.open(path, std::ios::out | std::ios::app | std::ios::binary);
  if (m_file) return true;
  *reason = errno != 0 ? std::generic_category().message(errno) : ToUtf8(ctl_texts::LOG_NOT_OPENED);
  return false;
}

void CtlLog::Line(const std::string& text, bool toStderr, bool toFile) {
  std::lock_guard<std::mutex> guard(m_mutex);
  if (toStderr) m_err << text << std::endl;
  // Only the file line carries the local ISO time stamp; stderr gets the bare text.
  if (toFile && m_file.is_open())
    m_file << IsoTime(SystemClock().LocalNow(), LocalUtcOffsetMinutes()) << " " << text << std::endl;
}
