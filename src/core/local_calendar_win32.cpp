/*
 * Converts a moment to local calendar fields; Windows localtime_s takes the result first.
 */
#include "core/local_calendar.h"

std::tm LocalCalendar(std::time_t secs) {
  std::tm tm{};
  localtime_s(&tm, &secs);
  return tm;
}
