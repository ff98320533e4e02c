#pragma once
#include <cstdint>
#include <string>

#include "core/clock.h"

// One event the modem reported on its own, as the passive listener received it.
enum class EventKind {
  DEVICE_START,  // frame code 'M': the modem restarted; the code is the restart reason
  DEVICE_ERROR,  // frame code 'K': the modem reports a fault; the code is the error code
};

struct EventRecord {
  LocalTime time;  // local time of reception
  EventKind kind;
  uint8_t code;
};

// Where the listener reports the events it receives, one call per event, in order.
class EventSink {
 public:
  virtual ~EventSink() = default;
  virtual void OnEvent(const EventRecord& record) = 0;
};

// The three texts of an event's row in the monitor's log.
struct EventRowTexts {
  std::wstring time;         // "%02d-%02d-%02d %02d.%02d.%02d.%04d"
  std::wstring kind;         // "Start" or "Error"
  std::wstring description;  // DeviceStartText or DeviceErrorText of the code
};
EventRowTexts EventRowTextsOf(const EventRecord& record);

// "%02d-%02d-%02d %02d.%02d.%02d.%04d": day, month, year mod 2000, hour, minute, second, ms.
std::wstring FormatEventTime(const LocalTime& time);
