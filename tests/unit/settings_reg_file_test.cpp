/*
 * Tests the .reg text format and the file-backed registry built on it. The format tests take bytes
 * through ParseRegFile into a document and back out through SerializeRegFile, and they check three
 * things: a foreign file comes back byte for byte in every encoding, single values format as exact
 * lines, and malformed input is refused. The store tests write through StoreConnectionChoice or
 * RegistryKey::SetValue into a file in a temporary folder, then compare what is on disk. Each
 * store call opens its own RegFileRegistry on the same path, so state reaches the next call only
 * through the file.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "settings/connection_settings.h"
#include "settings/reg_file_format.h"
#include "settings/reg_file_registry.h"
#include "settings/settings_texts.h"
#include "settings/utf16le.h"
#include "temp_folder.h"

namespace {

// The settings key as it appears in a section header; the store and format tests look for their
// values under this exact path.
const std::string KEY = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Tavrelo\\veskConfig";

// Copies bytes to and from text with no conversion, so a std::string here may hold raw UTF-8 or
// raw UTF-16LE bytes alike.
std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }
std::string Text(const std::vector<uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

// Builds a UTF-16LE file: the little-endian byte-order mark FF FE, then the converted text. A
// failed conversion is only reported through EXPECT_TRUE, and the bytes are returned anyway.
std::vector<uint8_t> Utf16File(const std::string& text) {
  std::vector<uint8_t> units;
  EXPECT_TRUE(Utf8ToUtf16Le(text, &units));
  std::vector<uint8_t> bytes;
  bytes.push_back(0xFF);
  bytes.push_back(0xFE);
  for (uint8_t b : units) bytes.push_back(b);
  return bytes;
}

// Written by another program: other keys, comments, continued hex, deletions, LF endings.
const std::string FOREIGN_FILE =
    "Windows Registry Editor Version 5.00\n"
    "\n"
    "; kept by hand\n"
    "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Other Vendor\\Tool]\n"
    "@=\"default \\\"quoted\\\" C:\\\\path\"\n"
    "\"Binary\"=hex:01,02,ff\n"
    "\"Multi\"=hex(7):61,00,62,00,00,00,\\\n"
    "  63,00,00,00,00,00\n"
    "\"Gone\"=-\n"
    "\n"
    "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Tavrelo\\veskConfig]\n"
    "\"userNote\"=\"кириллица\"\n"
    "\"lastComSpeed\"=dword:00000002\n"
    "\n"
    "[-HKEY_LOCAL_MACHINE\\SOFTWARE\\Old]\n";

// The .reg store in a file of a temporary folder, written through RegFileRegistry itself.
struct RegFileStoreTest : ::testing::Test {
  TempFolder temp;
  std::string folder = temp / "veskConfig";
  std::string file = folder + "/HKEY_LOCAL_MACHINE.reg";

  // Selects item `selection` of `items` and stores it as the choice `which` through a fresh
  // RegFileRegistry. It checks the result against `expected`, which callers set to false where the
  // store must fail.
  void Store(ConnectionList which, std::vector<std::wstring> items, int selection, bool expected = true) {
    RegFileRegistry registry(file);
    VectorComboList list(std::move(items));
    list.SetSelection(selection);
    EXPECT_EQ(StoreConnectionChoice(registry, which, list), expected);
  }
};

}  // namespace

// The same text as plain UTF-8, as UTF-8 with a BOM, and as UTF-16LE with a BOM must each
// serialize back to exactly its input. The document therefore keeps the encoding, the BOM and the
// LF line ends it was read with.
TEST(RegFileFormatTest, ForeignFileParsesAndWritesBackUnchanged) {
  for (const std::vector<uint8_t>& bytes :
       {Bytes(FOREIGN_FILE), Bytes("\xEF\xBB\xBF" + FOREIGN_FILE), Utf16File(FOREIGN_FILE)}) {
    const std::optional<RegFileDocument> document = ParseRegFile(bytes);
    ASSERT_TRUE(document);
    EXPECT_EQ(SerializeRegFile(*document), bytes);
    // The key path is given here in lower case and still finds the mixed-case section, so key
    // lookup ignores case.
    const std::vector<RegFileValue> other = RegKeyValues(*document, "hkey_local_machine\\software\\other vendor\\tool");
    ASSERT_EQ(other.size(), 3u);
    EXPECT_EQ(other[0], (RegFileValue{"", REGTYPE_SZ, SzData(L"default \"quoted\" C:\\path"), false}));
    EXPECT_EQ(other[1], (RegFileValue{"Binary", REGTYPE_BINARY, {0x01, 0x02, 0xFF}, false}));
    // The hex(7) value spans two lines joined by a trailing backslash; its bytes are the two
    // lines' bytes in order, and the type stays the bare number 7. The "Gone"=- deletion line is
    // not among the three values.
    EXPECT_EQ(other[2], (RegFileValue{"Multi", 7, {0x61, 0, 0x62, 0, 0, 0, 0x63, 0, 0, 0, 0, 0}, false}));
    const std::vector<RegFileValue> ours = RegKeyValues(*document, KEY);
    ASSERT_EQ(ours.size(), 2u);
    EXPECT_EQ(ours[0].data, SzData(L"кириллица"));
    EXPECT_EQ(ours[1], (RegFileValue{"lastComSpeed", REGTYPE_DWORD, {2, 0, 0, 0}, false}));
    // A [-...] section deletes that key, so the key is reported absent even though its path
    // appears in the file.
    EXPECT_FALSE(HasRegKey(*document, "HKEY_LOCAL_MACHINE\\SOFTWARE\\Old"));
  }
}

// Each value must format to exactly its line with CRLF endings. Set into a new document and parsed
// back, it must come out as the same value.
TEST(RegFileFormatTest, ValueLinesAsRegeditWritesThem) {
  struct Case {
    RegFileValue value;
    std::string line;
  };
  // Forty bytes 0..39 are enough to wrap: the first line holds 22 bytes (00 to 15) and then a
  // backslash, and the remaining 18 bytes go on an indented continuation line.
  std::vector<uint8_t> forty(40);
  for (size_t i = 0; i < forty.size(); ++i) forty[i] = static_cast<uint8_t>(i);
  // The cases cover how a type is chosen. SZ data that is not UTF-16 text falls back to hex(1),
  // for example the ASCII bytes of COM3 followed by zeros. So does SZ data holding a newline, or
  // no bytes at all. A 4-byte DWORD is printed as dword: read little-endian, so 78 56 34 12 gives
  // 12345678. A 2-byte DWORD falls back to hex(4).
  const Case cases[] = {
      {{"lastComPort", REGTYPE_SZ, {0x43, 0x4F, 0x4D, 0x33, 0, 0, 0, 0}},
       "\"lastComPort\"=hex(1):43,4f,4d,33,00,00,00,00\r\n"},
      {{"lastComSpeed", REGTYPE_DWORD, {7, 0, 0, 0}}, "\"lastComSpeed\"=dword:00000007\r\n"},
      {{"big", REGTYPE_DWORD, {0x78, 0x56, 0x34, 0x12}}, "\"big\"=dword:12345678\r\n"},
      {{"short dword", REGTYPE_DWORD, {1, 2}}, "\"short dword\"=hex(4):01,02\r\n"},
      {{"a \"b\" \\c", REGTYPE_SZ, SzData(L"текст \"в\" C:\\")},
       "\"a \\\"b\\\" \\\\c\"=\"текст \\\"в\\\" C:\\\\\"\r\n"},
      {{"", REGTYPE_SZ, SzData(L"")}, "@=\"\"\r\n"},
      {{"line break", REGTYPE_SZ, SzData(L"a\nb")}, "\"line break\"=hex(1):61,00,0a,00,62,00,00,00\r\n"},
      {{"empty", REGTYPE_SZ, {}}, "\"empty\"=hex(1):\r\n"},
      {{"q", 0xB, {1, 0, 0, 0, 0, 0, 0, 0}}, "\"q\"=hex(b):01,00,00,00,00,00,00,00\r\n"},
      {{"blob", REGTYPE_BINARY, forty},
       "\"blob\"=hex:00,01,02,03,04,05,06,07,08,09,0a,0b,0c,0d,0e,0f,10,11,12,13,14,15,\\\r\n"
       "  16,17,18,19,1a,1b,1c,1d,1e,1f,20,21,22,23,24,25,26,27\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(FormatRegValue(c.value, "\r\n"), c.line);
    RegFileDocument document = NewRegFile();
    // SetRegValue on a new document creates the key section it needs.
    SetRegValue(document, KEY, c.value);
    const std::optional<RegFileDocument> reread = ParseRegFile(SerializeRegFile(document));
    ASSERT_TRUE(reread);
    EXPECT_EQ(RegKeyValues(*reread, KEY), std::vector<RegFileValue>{c.value});
  }
}

// A file whose last line has no line end: rewriting that value keeps the file's last byte as it
// was, and a long value that needs continued lines still parses back.
TEST(RegFileFormatTest, LastValueWithoutLineEndIsRewrittenWhole) {
  const std::string head = "Windows Registry Editor Version 5.00\r\n\r\n[" + KEY + "]\r\n";
  // Forty 'A' bytes are SZ data with no UTF-16 layout, so the value is written as hex(1) and is
  // long enough to need a continuation line.
  std::vector<uint8_t> forty(40, 0x41);
  const std::vector<std::pair<RegFileValue, std::string>> cases = {
      {{"lastComPort", REGTYPE_SZ, SzData(L"COM7")}, "\"lastComPort\"=\"COM7\""},
      {{"lastComPort", REGTYPE_SZ, forty},
       "\"lastComPort\"=hex(1):41,41,41,41,41,41,41,41,41,41,41,41,41,41,41,41,41,41,41,\\\r\n"
       "  41,41,41,41,41,41,41,41,41,41,41,41,41,41,41,41,41,41,41,41,41"},
  };
  for (const auto& [value, line] : cases) {
    SCOPED_TRACE(line);
    // The file ends in a cut-off hex(2): value with no line end; the parser accepts it, and
    // SetRegValue replaces it whole.
    std::optional<RegFileDocument> document = ParseRegFile(Bytes(head + "\"lastComPort\"=hex(2):"));
    ASSERT_TRUE(document);
    SetRegValue(*document, KEY, value);
    // The rewritten value still ends the file without a line end, even when it spans continued
    // lines.
    EXPECT_EQ(Text(SerializeRegFile(*document)), head + line);
    const std::optional<RegFileDocument> reread = ParseRegFile(SerializeRegFile(*document));
    ASSERT_TRUE(reread);
    EXPECT_EQ(RegKeyValues(*reread, KEY), std::vector<RegFileValue>{value});
  }
}

// Each input must make ParseRegFile return nothing. The cases are: no bytes, the older REGEDIT4
// header, an unquoted name, a value before any key, a DWORD that is not hex or longer than eight
// digits, an unterminated string, an unknown escape, bad hex digits or type, an unclosed bracket,
// invalid UTF-8 even inside a comment, and an odd byte count after a UTF-16 BOM.
TEST(RegFileFormatTest, MalformedFilesAreRefused) {
  const std::string head = "Windows Registry Editor Version 5.00\r\n\r\n[" + KEY + "]\r\n";
  const std::vector<std::pair<const char*, std::vector<uint8_t>>> cases = {
      {"empty", {}},
      {"REGEDIT4", Bytes("REGEDIT4\r\n\r\n[" + KEY + "]\r\n")},
      {"other text", Bytes(head + "lastComSpeed=7\r\n")},
      {"value before any key", Bytes("Windows Registry Editor Version 5.00\r\n\"a\"=dword:00000001\r\n")},
      {"bad dword", Bytes(head + "\"a\"=dword:xyz\r\n")},
      {"dword of nine digits", Bytes(head + "\"a\"=dword:123456789\r\n")},
      {"unterminated string", Bytes(head + "\"a\"=\"abc\r\n")},
      {"unknown escape", Bytes(head + "\"a\"=\"a\\qb\"\r\n")},
      {"bad hex", Bytes(head + "\"a\"=hex:1g\r\n")},
      {"bad hex type", Bytes(head + "\"a\"=hex(z):00\r\n")},
      {"unclosed key", Bytes(head + "[HKEY_LOCAL_MACHINE\\SOFTWARE\r\n")},
      {"invalid UTF-8", Bytes(head + "; \xFF\r\n")},
      {"odd UTF-16", {0xFF, 0xFE, 0x57}},
  };
  for (const auto& [title, bytes] : cases) {
    SCOPED_TRACE(title);
    EXPECT_FALSE(ParseRegFile(bytes));
  }
}

// Storing into a foreign file rewrites the existing speed line in place with index 3 and inserts
// the new parity line right after it, both with the file's LF ending; all other bytes stay as they
// were.
TEST_F(RegFileStoreTest, ForeignKeysAndValuesAreKeptByteForByte) {
  WriteFileText(file, FOREIGN_FILE);
  Store(ConnectionList::SPEED, {L"1200", L"2400", L"4800", L"9600"}, 3);
  Store(ConnectionList::PARITY, {L"нет", L"чет", L"нечет"}, 2);

  std::string expected = FOREIGN_FILE;
  const std::string oldLine = "\"lastComSpeed\"=dword:00000002\n";
  expected.replace(expected.find(oldLine), oldLine.size(),
                   "\"lastComSpeed\"=dword:00000003\n\"lastComParity\"=dword:00000002\n");
  EXPECT_EQ(ReadFileText(file), expected);
}

// DATA_BITS is stored as lastComBData and is appended after the key's last value. The whole file
// is then written again as UTF-16LE with its BOM.
TEST_F(RegFileStoreTest, Utf16FileStaysUtf16) {
  const std::vector<uint8_t> original = Utf16File(FOREIGN_FILE);
  WriteFileText(file, Text(original));
  Store(ConnectionList::DATA_BITS, {L"8", L"9"}, 1);

  std::string expected = FOREIGN_FILE;
  const std::string speedLine = "\"lastComSpeed\"=dword:00000002\n";
  expected.insert(expected.find(speedLine) + speedLine.size(), "\"lastComBData\"=dword:00000001\n");
  EXPECT_EQ(Bytes(ReadFileText(file)), Utf16File(expected));
}

// Two threads, each with its own RegFileRegistry as separate processes would have, write 25
// distinct values each. All 50 must be found afterwards, so neither writer's rewrite of the file
// may drop the other's values.
TEST_F(RegFileStoreTest, TwoWritersAtOnceLoseNothing) {
  constexpr int WRITES = 25;
  auto writer = [&](wchar_t prefix) {
    RegFileRegistry registry(file);  // each with its own file handles, like two programs
    for (int i = 0; i < WRITES; ++i) {
      std::unique_ptr<RegistryKey> key = registry.OpenKey(SETTINGS_KEY_PATH, KeyAccess::WRITE);
      // While the key does not exist yet, OpenKey returns null and CreateKey makes it.
      if (!key) key = registry.CreateKey(SETTINGS_KEY_PATH);
      ASSERT_TRUE(key);
      ASSERT_TRUE(key->SetValue(prefix + std::to_wstring(i), REGTYPE_DWORD, DwordData(static_cast<uint32_t>(i))));
    }
  };
  std::thread first(writer, L'a');
  std::thread second(writer, L'b');
  first.join();
  second.join();

  RegFileRegistry registry(file);
  std::unique_ptr<RegistryKey> key = registry.OpenKey(SETTINGS_KEY_PATH, KeyAccess::READ);
  ASSERT_TRUE(key);
  for (const wchar_t prefix : {L'a', L'b'}) {
    for (int i = 0; i < WRITES; ++i) {
      RegValue value;
      // The second argument is the room given for the data; 4 bytes fits a DWORD, while the
      // read-only test shows 3 gives MORE_DATA.
      ASSERT_EQ(key->QueryValue(prefix + std::to_wstring(i), 4, &value), RegResult::OK)
          << static_cast<char>(prefix) << i;
      EXPECT_EQ(value.data, DwordData(static_cast<uint32_t>(i)));
    }
  }
  // The folder must hold at least one entry, and the loop below requires every entry to be the
  // store file itself.
  EXPECT_EQ(std::filesystem::directory_iterator(folder) == std::filesystem::directory_iterator(), false);
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    EXPECT_EQ(entry.path().filename(), "HKEY_LOCAL_MACHINE.reg");  // no temporary file left behind
  }
}

// A key opened for READ refuses SetValue. Reads report MORE_DATA when the room given is smaller
// than the data, match value names regardless of case, and return FAILED for a name that is
// absent.
TEST_F(RegFileStoreTest, ReadOnlyKeyRefusesWrites) {
  Store(ConnectionList::SPEED, {L"1200", L"2400"}, 1);
  RegFileRegistry registry(file);
  std::unique_ptr<RegistryKey> key = registry.OpenKey(SETTINGS_KEY_PATH, KeyAccess::READ);
  ASSERT_TRUE(key);
  EXPECT_FALSE(key->SetValue(VALUE_LAST_COM_SPEED, REGTYPE_DWORD, DwordData(0)));
  RegValue value;
  EXPECT_EQ(key->QueryValue(VALUE_LAST_COM_SPEED, 3, &value), RegResult::MORE_DATA);
  EXPECT_EQ(key->QueryValue(L"LASTCOMSPEED", 4, &value), RegResult::OK);
  EXPECT_EQ(value.data, DwordData(1));
  EXPECT_EQ(key->QueryValue(L"absent", 4, &value), RegResult::FAILED);
}
