/*
 * Builds the texts of one monitor row from an event record: the formatted time, the kind word and
 * the code's description.
 */
#include "protocol/event_record.h"

#include <fmt/printf.h>
#include <fmt/xchar.h>

#include "protocol/code_texts.h"
#include "protocol/protocol_texts.h"

std::wstring FormatEventTime(const LocalTime& time) {
  // time.year % 2000 gives the two-digit year for years 2000 to 2099, e.g. 13 for 2013.
  return fmt::sprintf(protocol_texts::EVENT_TIME_FORMAT, time.day, time.month, time.year % 2000, time.hour, time.minute,
                      time.second, time.millisecond);
}

EventRowTexts EventRowTextsOf(const EventRecord& record) {
  if (record.kind == EventKind::DEVICE_ERROR)
    return {FormatEventTime(record.time), protocol_texts::EVENT_ERROR, DeviceErrorText(record.code)};
  return {FormatEventTime(record.time), protocol_texts::EVENT_START, DeviceStartText(record.code)};
}
