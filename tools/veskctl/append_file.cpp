/*
 * Keeps one output file open for appending behind a mutex. Open replaces any earlier handle,
 * Reopen swaps in a fresh handle at the stored path, and Append writes each text whole under the
 * same lock, so a write and a swap never interleave.
 */
#include "append_file.h"

#include "core/text_convert.h"
#include "ctl_texts.h"

AppendFile::~AppendFile() {
  if (m_handle != INVALID) Close(m_handle);
}

bool AppendFile::Open(const std::string& path, std::string* reason) {
  // Opened before the lock is taken, so a slow open does not hold up appends from other threads.
  const Handle handle = OpenForAppending(path, reason);
  if (handle == INVALID) return false;
  std::lock_guard<std::mutex> lock(m_lock);
  if (m_handle != INVALID) Close(m_handle);
  m_path = path;
  m_handle = handle;
  return true;
}

bool AppendFile::Reopen() {
  std::lock_guard<std::mutex> lock(m_lock);
  if (m_handle == INVALID) return false;
  std::string reason;
  const Handle handle = OpenForAppending(m_path, &reason);
  if (handle == INVALID) {
    m_reopenFailure = reason;
    return false;
  }
  // The old handle is closed only once the new one is open, so no line is lost in between.
  Close(m_handle);
  m_handle = handle;
  return true;
}

std::string AppendFile::TakeReopenFailure() {
  std::lock_guard<std::mutex> lock(m_lock);
  std::string reason;
  // Swapping empties the stored reason, so each failure is told only once.
  reason.swap(m_reopenFailure);
  return reason;
}

const std::string& AppendFile::Path() const { return m_path; }

bool AppendFile::Append(const std::string& text, std::string* reason) {
  std::lock_guard<std::mutex> lock(m_lock);
  if (m_handle == INVALID) {
    *reason = ToUtf8(ctl_texts::OUTPUT_NOT_OPEN);
    return false;
  }
  return WriteAll(m_handle, text, reason);
}

bool AppendFile::IsOpen() {
  std::lock_guard<std::mutex> lock(m_lock);
  return m_handle != INVALID;
}
