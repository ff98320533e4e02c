#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The Windows .reg file ("Windows Registry Editor Version 5.00") as a document that keeps
// every line it does not change byte for byte: other keys, other values, comments, blank
// lines, line endings and the file's encoding (UTF-8, UTF-8 with BOM, or UTF-16LE with BOM as
// regedit exports it). Text inside the document is UTF-8.
//
// Syntax read and written: [HKEY_...\path] key lines ([-...] deletions are kept but match no
// key), "name" or @ value names with \\ and \" escapes, and the data forms "text" (REG_SZ),
// dword:xxxxxxxx (REG_DWORD), hex:.. (REG_BINARY), hex(t):.. (any other type, continued over
// lines with a trailing backslash) and - (value deleted). Lines starting with ';' are comments.

struct RegFileValue {
  std::string name;  // UTF-8; empty for the default value (@)
  uint32_t type = 0;
  std::vector<uint8_t> data;
  bool deleted = false;  // "name"=-

  bool operator==(const RegFileValue&) const = default;
};

struct RegFileEntry {
  enum class Kind { OTHER, KEY, VALUE };
  Kind kind = Kind::OTHER;
  std::string text;     // the entry's lines as in the file, line endings included
  std::string keyPath;  // KEY: the path between the brackets; VALUE: the path of its key
                        // (empty under a [-...] deletion)
  RegFileValue value;   // VALUE only
};

struct RegFileDocument {
  enum class Encoding { UTF8, UTF8_BOM, UTF16LE };
  Encoding encoding = Encoding::UTF8;
  std::string newline = "\r\n";
  std::vector<RegFileEntry> entries;  // the header line is entries[0]
};

// Nothing when the bytes are not a well-formed .reg file (wrong header, a line that is none of
// the forms above, a value before any key, bad escapes or hex, invalid encoding).
std::optional<RegFileDocument> ParseRegFile(const std::vector<uint8_t>& bytes);
std::vector<uint8_t> SerializeRegFile(const RegFileDocument& document);

// The header line and a blank line, CRLF line endings, UTF-8.
RegFileDocument NewRegFile();

// Key paths compare without regard to ASCII case.
bool HasRegKey(const RegFileDocument& document, const std::string& keyPath);
// The values of the key in file order, later lines overriding earlier ones, deletions applied.
std::vector<RegFileValue> RegKeyValues(const RegFileDocument& document, const std::string& keyPath);
// Appends the key (a blank line, the key line, a blank line) when the document lacks it.
void AddRegKey(RegFileDocument& document, const std::string& keyPath);
// Rewrites the value's line in place, or adds it as the last value of the key (adding the key
// when missing). Every other line stays as it was.
void SetRegValue(RegFileDocument& document, const std::string& keyPath, const RegFileValue& value);

// One value line as regedit writes it, ending in `newline`: a quoted string for clean REG_SZ
// text, dword: for 4-byte REG_DWORD data, hex(t): (or hex: for REG_BINARY) otherwise, wrapped
// at 80 columns.
std::string FormatRegValue(const RegFileValue& value, const std::string& newline);
