#pragma once
#include <string>

#include "profile/profile_json.h"  // MAX_PROFILE_BYTES

// The bytes of a profile file. Only a regular file of at most MAX_PROFILE_BYTES is read: a
// FIFO, a device (/dev/zero), a folder or a larger file is refused at once without waiting
// for it. Throws ValueError with a message naming the file.
std::string ReadProfileFile(const std::string& path);
