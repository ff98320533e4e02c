/*
 * Turns .reg bytes into a document whose entries keep each line's exact text, and back again.
 * ParseRegFile decodes the bytes to UTF-8, splits them into lines and classifies each as other
 * (header, blank, comment), key or value, joining continued hex lines into one entry.
 * SerializeRegFile joins the entry texts in the document's encoding, so untouched lines come back
 * byte for byte. SetRegValue rewrites the last line naming a value, or inserts one after the key's
 * last value and calls AddRegKey when the key is absent; FormatRegValue builds the new text. Key
 * paths and value names compare with ASCII case folding.
 */
#include "settings/reg_file_format.h"

#include <cstdio>

#include "settings/registry.h"
#include "settings/settings_texts.h"
#include "settings/utf16le.h"

namespace {

constexpr size_t REG_LINE_WIDTH = 80;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Only ASCII letters fold; the UTF-8 bytes of other letters compare exactly, so names that differ
// only in non-ASCII case stay distinct.
char FoldAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool SameIgnoringCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (FoldAscii(a[i]) != FoldAscii(b[i])) return false;
  }
  return true;
}

// Compares in place from pos without copying. Running out of text counts as a mismatch, and an
// empty prefix always matches.
bool StartsWithIgnoringCase(const std::string& text, size_t pos, const char* prefix) {
  for (size_t k = 0; prefix[k] != '\0'; ++k) {
    if (pos + k >= text.size() || FoldAscii(text[pos + k]) != FoldAscii(prefix[k])) return false;
  }
  return true;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The line without its line ending and trailing blanks.
std::string Content(const std::string& line) {
  size_t end = line.size();
  while (end > 0 && (line[end - 1] == '\n' || line[end - 1] == '\r' || IsBlank(line[end - 1]))) --end;
  return line.substr(0, end);
}

size_t SkipBlanks(const std::string& text, size_t pos) {
  while (pos < text.size() && IsBlank(text[pos])) ++pos;
  return pos;
}

bool OnlyBlanksFrom(const std::string& text, size_t pos) { return SkipBlanks(text, pos) == text.size(); }

// A quoted text starting at text[pos] == '"'; pos ends after the closing quote.
bool ParseQuoted(const std::string& text, size_t& pos, std::string* out) {
  std::string result;
  // Starts one past the opening quote. If no closing quote is found, the result is false and out
  // is left untouched.
  for (++pos; pos < text.size(); ++pos) {
    const char c = text[pos];
    if (c == '"') {
      ++pos;
      *out = std::move(result);
      return true;
    }
    if (c == '\\') {
      if (pos + 1 >= text.size() || (text[pos + 1] != '\\' && text[pos + 1] != '"')) return false;
      result += text[++pos];
    } else {
      result += c;
    }
  }
  return false;
}

// Escapes exactly the two characters ParseQuoted accepts after a backslash, so quoting and then
// parsing gives back the same text.
std::string Quote(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '\\' || c == '"') out += '\\';
    out += c;
  }
  return out + "\"";
}

// Each byte is one or two hex digits, with commas between bytes and blanks allowed around them:
// "1,ab, 0f," gives 01 AB 0F. A third digit in a row starts a new byte that lacks its comma, so
// "abc" fails. Nothing after the prefix gives an empty byte list.
bool ParseHexBytes(const std::string& text, size_t pos, std::vector<uint8_t>* out) {
  std::vector<uint8_t> bytes;
  pos = SkipBlanks(text, pos);
  while (pos < text.size()) {
    int value = 0;
    int digits = 0;
    while (pos < text.size() && HexDigit(text[pos]) >= 0 && digits < 2) {
      value = value * 16 + HexDigit(text[pos++]);
      ++digits;
    }
    if (digits == 0) return false;
    bytes.push_back(static_cast<uint8_t>(value));
    pos = SkipBlanks(text, pos);
    if (pos == text.size()) break;
    if (text[pos] != ',') return false;
    pos = SkipBlanks(text, pos + 1);  // a trailing comma is allowed
  }
  *out = std::move(bytes);
  return true;
}

// The data part of a value line (everything after '=', continuation lines already joined).
bool ParseValueData(const std::string& text, size_t pos, RegFileValue* value) {
  pos = SkipBlanks(text, pos);
  // A deletion keeps the entry's type and data as they were; only the flag and the absence of
  // trailing text matter.
  if (pos < text.size() && text[pos] == '-') {
    value->deleted = true;
    return OnlyBlanksFrom(text, pos + 1);
  }
  if (pos < text.size() && text[pos] == '"') {
    std::string utf8;
    if (!ParseQuoted(text, pos, &utf8) || !OnlyBlanksFrom(text, pos)) return false;
    value->type = REGTYPE_SZ;
    if (!Utf8ToUtf16Le(utf8, &value->data)) return false;
    // The string is stored as UTF-16LE with a terminating zero unit, which is the form CleanSzText
    // requires when writing it back.
    value->data.push_back(0);
    value->data.push_back(0);
    return true;
  }
  if (StartsWithIgnoringCase(text, pos, "dword:")) {
    pos += 6;
    uint32_t number = 0;
    int digits = 0;
    while (pos < text.size() && HexDigit(text[pos]) >= 0) {
      // A ninth digit is rejected before it could overflow the 32-bit number. Shorter numbers are
      // accepted, so dword:1 gives 1.
      if (++digits > 8) return false;
      number = number * 16 + static_cast<uint32_t>(HexDigit(text[pos++]));
    }
    if (digits == 0 || !OnlyBlanksFrom(text, pos)) return false;
    value->type = REGTYPE_DWORD;
    value->data = DwordData(number);
    return true;
  }
  if (StartsWithIgnoringCase(text, pos, "hex:")) {
    value->type = REGTYPE_BINARY;
    return ParseHexBytes(text, pos + 4, &value->data);
  }
  if (StartsWithIgnoringCase(text, pos, "hex(")) {
    pos += 4;
    uint32_t type = 0;
    int digits = 0;
    while (pos < text.size() && HexDigit(text[pos]) >= 0) {
      if (++digits > 8) return false;
      type = type * 16 + static_cast<uint32_t>(HexDigit(text[pos++]));
    }
    // The type's digits must be followed directly by "):", as in hex(7):.
    if (digits == 0 || pos + 1 >= text.size() || text[pos] != ')' || text[pos + 1] != ':') return false;
    value->type = type;
    return ParseHexBytes(text, pos + 2, &value->data);
  }
  return false;
}

// The name at the start of a value line; pos ends after the '='.
bool ParseValueName(const std::string& text, size_t& pos, std::string* name) {
  // @ stands for the default value and is kept as an empty name. Anything else must be a quoted
  // name, with only blanks between it and the '='.
  pos = SkipBlanks(text, 0);
  if (pos < text.size() && text[pos] == '@') {
    name->clear();
    ++pos;
  } else if (pos >= text.size() || text[pos] != '"' || !ParseQuoted(text, pos, name)) {
    return false;
  }
  pos = SkipBlanks(text, pos);
  if (pos >= text.size() || text[pos] != '=') return false;
  ++pos;
  return true;
}

// Each line keeps its '\n' and any '\r' before it, and a final line without an ending stays as it
// is. Joining the lines therefore gives back the text exactly; an empty text gives no lines.
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    end = (end == std::string::npos) ? text.size() : end + 1;
    lines.push_back(text.substr(start, end - start));
    start = end;
  }
  return lines;
}

bool IsBlankLine(const std::string& text) { return Content(text).find_first_not_of(" \t") == std::string::npos; }

// A REG_SZ payload that a quoted string can carry exactly: UTF-16LE, one terminating zero at
// its end, no other zero and no control character.
bool CleanSzText(const std::vector<uint8_t>& data, std::string* utf8) {
  // Example: 41 00 00 00 passes as "A", while 41 00 0A 00 00 00 holds a control character and is
  // written in hex form instead. A zero unit before the end fails the same check.
  if (data.size() < 2 || data.size() % 2 != 0) return false;
  if (data[data.size() - 2] != 0 || data[data.size() - 1] != 0) return false;
  for (size_t i = 0; i + 2 < data.size(); i += 2) {
    if (data[i + 1] == 0 && data[i] < 0x20) return false;
  }
  return Utf16LeToUtf8(data.data(), data.size() - 2, utf8);
}

}  // namespace

std::optional<RegFileDocument> ParseRegFile(const std::vector<uint8_t>& bytes) {
  RegFileDocument document;
  std::string text;
  // A UTF-16LE file is recognised only by its byte order mark. Otherwise the bytes are taken as
  // UTF-8, with the BOM skipped when present.
  if (bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE) {
    document.encoding = RegFileDocument::Encoding::UTF16LE;
    if (!Utf16LeToUtf8(bytes.data() + 2, bytes.size() - 2, &text)) return std::nullopt;
  } else {
    size_t skip = 0;
    if (bytes.size() >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) {
      document.encoding = RegFileDocument::Encoding::UTF8_BOM;
      skip = 3;
    }
    text.assign(bytes.begin() + static_cast<std::ptrdiff_t>(skip), bytes.end());
    // The trial conversion only proves the text is valid UTF-8; its result is discarded.
    std::vector<uint8_t> check;
    if (!Utf8ToUtf16Le(text, &check)) return std::nullopt;
  }

  const std::vector<std::string> lines = SplitLines(text);
  // The header must match exactly once the line ending and trailing blanks are cut off; leading
  // blanks or a different case reject the file.
  if (lines.empty() || Content(lines[0]) != REG_FILE_HEADER) return std::nullopt;
  // The header's ending decides the newline used for added lines: CRLF, LF, or CRLF when the
  // header is the file's only line and has no ending.
  document.newline = (lines[0].size() >= 2 && lines[0].compare(lines[0].size() - 2, 2, "\r\n") == 0) ? "\r\n"
                     : (lines[0].back() == '\n')                                                     ? "\n"
                                                                                                     : "\r\n";
  document.entries.push_back({RegFileEntry::Kind::OTHER, lines[0], {}, {}});

  bool inKey = false;
  std::string keyPath;
  for (size_t i = 1; i < lines.size(); ++i) {
    const std::string content = Content(lines[i]);
    const size_t first = SkipBlanks(content, 0);
    RegFileEntry entry;
    entry.text = lines[i];
    // Blank and comment lines become OTHER entries that only carry their text.
    if (first == content.size() || content[first] == ';') {
      document.entries.push_back(std::move(entry));
      continue;
    }
    if (content[first] == '[') {
      // The closing bracket must end the line and at least one character must stand inside, so
      // "[]" is rejected while "[a]" is accepted.
      if (content.back() != ']' || content.size() - first < 3) return std::nullopt;
      std::string path = content.substr(first + 1, content.size() - first - 2);
      inKey = true;
      // A [-path] line still opens a section, but its values get an empty key path, which no
      // lookup or edit matches.
      keyPath = (path[0] == '-') ? std::string() : path;
      entry.kind = RegFileEntry::Kind::KEY;
      entry.keyPath = keyPath;
      document.entries.push_back(std::move(entry));
      continue;
    }
    // A value line before any key, or a line of any other shape, makes the whole file unreadable
    // instead of being skipped.
    if (!inKey || (content[first] != '"' && content[first] != '@')) return std::nullopt;

    size_t pos = 0;
    std::string name;
    if (!ParseValueName(content, pos, &name)) return std::nullopt;
    std::string data = content.substr(pos);
    // Only hex data is continued. Each continued line's text is appended to this entry so the file
    // is written back unchanged, while its content, without leading blanks, replaces the backslash
    // in the data.
    if (StartsWithIgnoringCase(data, SkipBlanks(data, 0), "hex")) {
      // Hex data goes on over the next lines while a line ends with a backslash.
      while (!data.empty() && data.back() == '\\' && i + 1 < lines.size()) {
        data.pop_back();
        const std::string next = Content(lines[++i]);
        data += next.substr(SkipBlanks(next, 0));
        entry.text += lines[i];
      }
    }
    entry.kind = RegFileEntry::Kind::VALUE;
    entry.keyPath = keyPath;
    entry.value.name = name;
    if (!ParseValueData(data, 0, &entry.value)) return std::nullopt;
    document.entries.push_back(std::move(entry));
  }
  return document;
}

std::vector<uint8_t> SerializeRegFile(const RegFileDocument& document) {
  std::string text;
  // Entries keep the exact text that was read, so only edited or added lines differ from the
  // original file.
  for (const RegFileEntry& entry : document.entries) text += entry.text;
  // Byte order mark first, then the text; built by appending (GCC 12 misreads inserts into a
  // vector that was brace-initialised as out-of-bounds accesses).
  std::vector<uint8_t> bytes;
  switch (document.encoding) {
    case RegFileDocument::Encoding::UTF16LE: {
      std::vector<uint8_t> units;
      Utf8ToUtf16Le(text, &units);  // the text was valid when read; added lines are valid too
      bytes.reserve(2 + units.size());
      bytes.push_back(0xFF);
      bytes.push_back(0xFE);
      for (uint8_t b : units) bytes.push_back(b);
      break;
    }
    case RegFileDocument::Encoding::UTF8_BOM:
      bytes.push_back(0xEF);
      bytes.push_back(0xBB);
      bytes.push_back(0xBF);
      [[fallthrough]];
    case RegFileDocument::Encoding::UTF8:
      bytes.reserve(bytes.size() + text.size());
      for (char c : text) bytes.push_back(static_cast<uint8_t>(c));
      break;
  }
  return bytes;
}

RegFileDocument NewRegFile() {
  RegFileDocument document;
  document.entries.push_back({RegFileEntry::Kind::OTHER, std::string(REG_FILE_HEADER) + document.newline, {}, {}});
  document.entries.push_back({RegFileEntry::Kind::OTHER, document.newline, {}, {}});
  return document;
}

bool HasRegKey(const RegFileDocument& document, const std::string& keyPath) {
  for (const RegFileEntry& entry : document.entries) {
    if (entry.kind == RegFileEntry::Kind::KEY && !entry.keyPath.empty() && SameIgnoringCase(entry.keyPath, keyPath)) {
      return true;
    }
  }
  return false;
}

std::vector<RegFileValue> RegKeyValues(const RegFileDocument& document, const std::string& keyPath) {
  std::vector<RegFileValue> values;
  for (const RegFileEntry& entry : document.entries) {
    if (entry.kind != RegFileEntry::Kind::VALUE || entry.keyPath.empty() || !SameIgnoringCase(entry.keyPath, keyPath)) {
      continue;
    }
    // Example: "a"="1", then "a"=-, then "a"="2" gives a single value a = "2", placed at the end
    // rather than where a first appeared.
    size_t k = 0;
    while (k < values.size() && !SameIgnoringCase(values[k].name, entry.value.name)) ++k;
    if (entry.value.deleted) {
      if (k < values.size()) values.erase(values.begin() + static_cast<std::ptrdiff_t>(k));
    } else if (k < values.size()) {
      values[k] = entry.value;
    } else {
      values.push_back(entry.value);
    }
  }
  return values;
}

void AddRegKey(RegFileDocument& document, const std::string& keyPath) {
  if (HasRegKey(document, keyPath)) return;
  // The last line gets a line ending first, so the key line can never join it.
  std::string& last = document.entries.back().text;
  if (last.empty() || last.back() != '\n') last += document.newline;
  // A blank separator is added unless the document already ends in a blank line; it is always
  // added when only the header exists.
  if (!IsBlankLine(document.entries.back().text) || document.entries.size() == 1) {
    document.entries.push_back({RegFileEntry::Kind::OTHER, document.newline, {}, {}});
  }
  document.entries.push_back({RegFileEntry::Kind::KEY, "[" + keyPath + "]" + document.newline, keyPath, {}});
  document.entries.push_back({RegFileEntry::Kind::OTHER, document.newline, {}, {}});
}

void SetRegValue(RegFileDocument& document, const std::string& keyPath, const RegFileValue& value) {
  auto inKey = [&](const RegFileEntry& entry) {
    return !entry.keyPath.empty() && SameIgnoringCase(entry.keyPath, keyPath);
  };
  // The line that decides the value now is the last one naming it: rewrite that one.
  for (size_t i = document.entries.size(); i-- > 0;) {
    RegFileEntry& entry = document.entries[i];
    if (entry.kind == RegFileEntry::Kind::VALUE && inKey(entry) && SameIgnoringCase(entry.value.name, value.name)) {
      // A last line without a line end stays so; a long value's continued lines still end
      // in the file's newline, or the backslash would join them to nothing.
      const bool endsLine = !entry.text.empty() && entry.text.back() == '\n';
      entry.text = FormatRegValue(value, document.newline);
      // Example: with CRLF, a rewritten final line that had no ending loses its last two
      // characters, so the file still ends without a newline.
      if (!endsLine) entry.text.resize(entry.text.size() - document.newline.size());
      entry.value = value;
      return;
    }
  }
  AddRegKey(document, keyPath);
  // The last key line with that path is used, since the key may appear in several sections.
  size_t keyLine = 0;
  for (size_t i = 0; i < document.entries.size(); ++i) {
    if (document.entries[i].kind == RegFileEntry::Kind::KEY && inKey(document.entries[i])) keyLine = i;
  }
  // The value goes after the section's last value line, or straight after the key line when the
  // section has none, so comments and blank lines that follow keep their place.
  size_t insertAt = keyLine + 1;
  for (size_t i = keyLine + 1; i < document.entries.size() && document.entries[i].kind != RegFileEntry::Kind::KEY;
       ++i) {
    if (document.entries[i].kind == RegFileEntry::Kind::VALUE) insertAt = i + 1;
  }
  // The preceding line gets a line ending if it lacked one, so the inserted value starts on its
  // own line.
  std::string& before = document.entries[insertAt - 1].text;
  if (before.empty() || before.back() != '\n') before += document.newline;
  RegFileEntry entry{RegFileEntry::Kind::VALUE, FormatRegValue(value, document.newline), keyPath, value};
  document.entries.insert(document.entries.begin() + static_cast<std::ptrdiff_t>(insertAt), std::move(entry));
}

std::string FormatRegValue(const RegFileValue& value, const std::string& newline) {
  std::string line = value.name.empty() ? std::string("@") : Quote(value.name);
  line += '=';
  if (value.deleted) return line + "-" + newline;
  std::string text;
  // String data that a quoted form cannot carry exactly falls through to the hex form with its
  // type.
  if (value.type == REGTYPE_SZ && CleanSzText(value.data, &text)) return line + Quote(text) + newline;
  char buffer[32];
  // REG_DWORD data of any other length goes to the hex form, so no bytes are lost.
  if (value.type == REGTYPE_DWORD && value.data.size() == 4) {
    // The bytes are read low byte first: 2A 00 00 00 gives dword:0000002a.
    const uint32_t number = value.data[0] | (static_cast<uint32_t>(value.data[1]) << 8) |
                            (static_cast<uint32_t>(value.data[2]) << 16) | (static_cast<uint32_t>(value.data[3]) << 24);
    std::snprintf(buffer, sizeof buffer, "dword:%08x", number);
    return line + buffer + newline;
  }
  if (value.type == REGTYPE_BINARY) {
    line += "hex:";
  } else {
    // Every type other than REG_BINARY, unclean strings included, is written as hex(t) with t in
    // lowercase hex.
    std::snprintf(buffer, sizeof buffer, "hex(%x):", value.type);
    line += buffer;
  }
  std::string out;
  for (size_t i = 0; i < value.data.size(); ++i) {
    // Every byte except the last carries its comma.
    std::snprintf(buffer, sizeof buffer, "%02x%s", value.data[i], i + 1 < value.data.size() ? "," : "");
    // A break comes before a byte once the line is longer than 76 characters, but never before the
    // last byte, which then stays on the current line.
    if (line.size() + 3 > REG_LINE_WIDTH - 1 && i + 1 < value.data.size()) {
      out += line + "\\" + newline;
      line = "  ";
    }
    line += buffer;
  }
  return out + line + newline;
}
