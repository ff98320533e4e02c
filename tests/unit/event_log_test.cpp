// The monitor's record written out: CSV fields quoted as a spreadsheet reads them back, and the
// JSON line of veskctl's monitor contract, byte for byte.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/text_convert.h"
#include "protocol/event_log.h"

namespace {

// The fields of one CSV line as a spreadsheet reads them (RFC 4180), its CRLF included.
std::vector<std::string> ReadCsvLine(const std::string& line) {
  // The result starts with one empty field, so an empty line before the CRLF reads as one empty
  // field, and each comma outside quotes opens the next field.
  std::vector<std::string> fields(1);
  bool quoted = false;
  for (size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quoted) {
      // Inside quotes, a doubled quote stands for one quote character: the field "d""e" reads back
      // as d"e.
      if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
        fields.back() += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        fields.back() += c;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      fields.emplace_back();
    } else if (c == '\r' && line.substr(i) == "\r\n") {
      return fields;
    } else {
      fields.back() += c;
    }
  }
  // This is reached only when the text lacks a final unquoted CRLF, and the fields read so far are
  // still returned.
  ADD_FAILURE() << "no CRLF at the end: " << line;
  return fields;
}

// These fixed records have row texts and JSON lines that the tests below expect exactly.
const EventRecord START{LocalTime{2013, 3, 5, 14, 7, 9, 42}, EventKind::DEVICE_START, 16};
const EventRecord ERROR_8{LocalTime{2026, 12, 15, 5, 17, 1, 323}, EventKind::DEVICE_ERROR, 8};

TEST(EventLogTest, CsvFieldsAreQuotedOnlyWhenTheyHoldACommaAQuoteOrALineEnd) {
  const std::pair<std::wstring, std::string> cases[] = {
      {L"", ""},
      {L"Start", "Start"},
      {L"нет ответа от координатора", "нет ответа от координатора"},
      {L"a,b", "\"a,b\""},
      {L"say \"hi\"", "\"say \"\"hi\"\"\""},
      {L"\"", "\"\"\"\""},
      {L"one\ntwo", "\"one\ntwo\""},
      {L"one\r\ntwo", "\"one\r\ntwo\""},
      {L"semi;colon and 'tick'", "semi;colon and 'tick'"},
      {L" spaced ", " spaced "},
  };
  // Semicolons, apostrophes and leading or trailing spaces pass through unquoted; only a comma, a
  // quote, a CR or an LF causes quoting.
  for (const auto& [text, field] : cases) EXPECT_EQ(CsvField(text), field);
  const std::vector<std::wstring> fields = {L"a", L"b,c", L"d\"e", L"f\ng"};
  EXPECT_EQ(CsvLine(fields), "a,\"b,c\",\"d\"\"e\",\"f\ng\"\r\n");
  // Read back, every field is what was written.
  std::vector<std::wstring> all;
  std::vector<std::string> expected;
  for (const auto& c : cases) {
    all.push_back(c.first);
    // The expected fields are the UTF-8 bytes of the wide texts, so CsvLine must produce UTF-8.
    expected.push_back(ToUtf8(c.first));
  }
  EXPECT_EQ(ReadCsvLine(CsvLine(all)), expected);
}

TEST(EventLogTest, AnEventsCsvLineHasTheThreeTextsOfItsRow) {
  EXPECT_EQ(EventCsvLine(START), "05-03-13 14.07.09.0042,Start,перезапуск при контроле сетевой активности\r\n");
  EXPECT_EQ(EventCsvLine(ERROR_8), "15-12-26 05.17.01.0323,Error,нет ответа от координатора\r\n");
  // CSV_BYTE_ORDER_MARK holds the three-byte UTF-8 byte order mark.
  EXPECT_EQ(std::string(CSV_BYTE_ORDER_MARK), "\xEF\xBB\xBF");
}

TEST(EventLogTest, AJsonLineIsTheObjectVeskctlMonitorPrints) {
  // The second argument is an offset in minutes, so 240 prints as +04:00 and -150 as -02:30. Keys
  // come in alphabetical order, and time has three millisecond digits where timeText has four.
  EXPECT_EQ(EventJsonLine(START, 240, L"COM3"),
            R"({"code":16,"command":"monitor","description":"перезапуск при контроле сетевой активности",)"
            R"("event":"Start","kind":"start","ok":true,"port":"COM3","schema":1,)"
            R"("time":"2013-03-05T14:07:09.042+04:00","timeText":"05-03-13 14.07.09.0042"})"
            "\n");
  EXPECT_EQ(EventJsonLine(ERROR_8, -150, L"/dev/ttyUSB0"),
            R"({"code":8,"command":"monitor","description":"нет ответа от координатора","event":"Error",)"
            R"("kind":"error","ok":true,"port":"/dev/ttyUSB0","schema":1,"time":"2026-12-15T05:17:01.323-02:30",)"
            R"("timeText":"15-12-26 05.17.01.0323"})"
            "\n");
  // A quote or a backslash in the port name stays valid JSON.
  EXPECT_NE(EventJsonLine(START, 0, L"a\"b\\c").find(R"("port":"a\"b\\c")"), std::string::npos);
}

}  // namespace
