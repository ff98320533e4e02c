#pragma once
#include <string>

#include "profile/profile_json.h"  // MAX_PROFILE_BYTES

// The bytes of a profile file. Only a regular file of at most MAX_PROFILE_BYTES is read: a
// FIFO, a device (/dev/zero), a folder or a larger file is refused at once without waiting
// for it. Throws ValueError with a message naming the file.
std::string ReadProfileFile(const std::string& path);

// Writes `text` to `path` so that a reader sees the old file or the whole new one: a
// temporary file beside it, flushed to disk, then renamed over it. False with the system's
// reason when that fails (nothing is left behind).
bool WriteFileAtomically(const std::string& path, const std::string& text, std::string* reason);
