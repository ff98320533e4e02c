/*
 * Writes monitor events as JSON lines and CSV rows, both built from the same EventRowTextsOf texts
 * so that the two outputs show the same row.
 */
#include "protocol/event_log.h"

#include <cstdio>

#include "core/text_convert.h"

using nlohmann::json;

std::string IsoTime(const LocalTime& t, int utcOffsetMinutes) {
  // The sign is printed separately and the magnitude is split into hours and minutes, so an offset
  // of -210 gives "-03:30" and 240 gives "+04:00".
  const int offset = utcOffsetMinutes < 0 ? -utcOffsetMinutes : utcOffsetMinutes;
  char text[96];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03d%c%02d:%02d", t.year, t.month, t.day, t.hour,
                t.minute, t.second, t.millisecond, utcOffsetMinutes < 0 ? '-' : '+', offset / 60, offset % 60);
  return text;
}

json EventJson(const EventRecord& event, int utcOffsetMinutes) {
  const EventRowTexts row = EventRowTextsOf(event);
  return {{"time", IsoTime(event.time, utcOffsetMinutes)},
          {"timeText", ToUtf8(row.time)},
          {"event", ToUtf8(row.kind)},
          {"kind", event.kind == EventKind::DEVICE_ERROR ? "error" : "start"},
          {"code", event.code},
          {"description", ToUtf8(row.description)}};
}

std::string EventJsonLine(const EventRecord& event, int utcOffsetMinutes, const std::wstring& port) {
  json line = {{"schema", 1}, {"command", "monitor"}, {"ok", true}, {"port", ToUtf8(port)}};
  // update() adds the event's keys after the head; a key present in both would take the event's
  // value.
  line.update(EventJson(event, utcOffsetMinutes));
  return line.dump() + "\n";
}

std::string CsvField(const std::wstring& text) {
  const std::string utf8 = ToUtf8(text);
  if (utf8.find_first_of(",\"\r\n") == std::string::npos) return utf8;
  std::string quoted = "\"";
  for (const char c : utf8) {
    // Each double quote is written twice inside the quotes, so a"b becomes "a""b".
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

std::string CsvLine(std::span<const std::wstring> fields) {
  std::string line;
  for (size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) line += ',';
    line += CsvField(fields[i]);
  }
  return line + "\r\n";
}

std::string EventCsvLine(const EventRecord& event) {
  const EventRowTexts row = EventRowTextsOf(event);
  const std::wstring fields[] = {row.time, row.kind, row.description};
  return CsvLine(fields);
}
