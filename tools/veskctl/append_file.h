#pragma once
#include <cstdint>
#include <mutex>
#include <string>

// The file of `monitor --output`: lines appended as they come, the file created when missing
// (with the permissions the umask leaves). A path that exists and is neither a regular file
// nor a FIFO (a folder, a device, a socket) is refused, and so is a FIFO that nobody reads:
// opening never waits. Each text is written whole under a lock, so lines from several ports
// and a reopening never mix.
class AppendFile {
 public:
  AppendFile() = default;
  ~AppendFile();
  AppendFile(const AppendFile&) = delete;
  AppendFile& operator=(const AppendFile&) = delete;

  // False with the system's reason; nothing is open then.
  bool Open(const std::string& path, std::string* reason);
  // Opens the path again and goes on there (log rotation: the file renamed away keeps what it
  // has, the next lines go to a new file at the path). When the path cannot be opened, the
  // file open so far stays in use and the reason is kept for TakeReopenFailure. Any thread.
  bool Reopen();
  // The reason the last reopening failed, once; empty when there is none to tell.
  std::string TakeReopenFailure();
  // Appends `text` whole; false with the system's reason.
  bool Append(const std::string& text, std::string* reason);
  bool IsOpen();
  // The path given to Open (set once, before any other thread uses the file).
  const std::string& Path() const;

 private:
  // The system's handle of an open file, or INVALID.
  using Handle = intptr_t;
  static constexpr Handle INVALID = -1;
  static Handle OpenForAppending(const std::string& path, std::string* reason);
  static bool WriteAll(Handle handle, const std::string& text, std::string* reason);
  static void Close(Handle handle);

  std::mutex m_lock;  // guards the members below
  std::string m_path;
  Handle m_handle = INVALID;
  std::string m_reopenFailure;
};
