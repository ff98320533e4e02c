/*
 * Converts a moment to local calendar fields through the reentrant localtime_r.
 */
#include "core/local_calendar.h"

std::tm LocalCalendar(std::time_t secs) {
  std::tm tm{};
  localtime_r(&secs, &tm);
  return tm;
}
