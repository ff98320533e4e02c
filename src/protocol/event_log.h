#pragma once
#include <nlohmann/json.hpp>
#include <span>
#include <string>

#include "core/clock.h"
#include "protocol/event_record.h"

// The monitor's record of events written out: JSON lines (one object of veskctl's `monitor`
// contract per event, as `veskctl monitor --json` prints them) and CSV (UTF-8 with a byte
// order mark so that a spreadsheet reads the Russian texts, the columns of the monitor
// window, CRLF line ends, fields quoted as RFC 4180 asks).

// "2013-03-05T14:07:09.042+04:00": the local time with milliseconds and its offset from UTC.
std::string IsoTime(const LocalTime& time, int utcOffsetMinutes);

// The event's own keys: time (IsoTime), timeText (the row's own text), event ("Start" /
// "Error"), kind ("start" / "error"), code (the event byte) and description.
nlohmann::json EventJson(const EventRecord& event, int utcOffsetMinutes);

// One line of the record: the contract's head ("schema" 1, "command" "monitor", "ok" true,
// "port") with the event's keys, ending in "\n".
std::string EventJsonLine(const EventRecord& event, int utcOffsetMinutes, const std::wstring& port);

// The three bytes EF BB BF that open a CSV record.
inline constexpr const char* CSV_BYTE_ORDER_MARK = "\xEF\xBB\xBF";

// One CSV field in UTF-8: as it is, or in double quotes (inner quotes doubled) when it holds
// a comma, a double quote, a CR or an LF.
std::string CsvField(const std::wstring& text);
// A CSV line of `fields`, separated by commas and ended by CRLF.
std::string CsvLine(std::span<const std::wstring> fields);
// The event's row: time text, "Start" / "Error", description.
std::string EventCsvLine(const EventRecord& event);
