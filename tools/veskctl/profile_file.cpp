/*
 * Reads a profile through ReadFileBounded with MAX_PROFILE_BYTES as its limit, and turns any
 * failure into a ValueError that names the file.
 */
#include "profile_file.h"

#include "core/file_io.h"
#include "core/text_convert.h"
#include "profile/profile_texts.h"
#include "value_parsing.h"

std::string ReadProfileFile(const std::string& path) {
  std::string text;
  std::string reason;
  const FileReadResult result = ReadFileBounded(path, MAX_PROFILE_BYTES, &text, &reason);
  if (result == FileReadResult::OK) return text;
  // An oversize file gets the profile's own text; any other failure shows the reason
  // ReadFileBounded gave.
  const std::wstring why = result == FileReadResult::TOO_LARGE ? profile_texts::FILE_TOO_LARGE : FromUtf8(reason);
  throw ValueError(profile_texts::MESSAGE_PREFIX + FromUtf8(path) + L": " + why);
}
