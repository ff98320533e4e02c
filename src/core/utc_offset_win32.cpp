#include <windows.h>

#include "core/utc_offset.h"

int LocalUtcOffsetMinutes() {
  // Bias is UTC minus local time, in minutes; the daylight or standard part applies on top.
  TIME_ZONE_INFORMATION zone{};
  const DWORD which = GetTimeZoneInformation(&zone);
  if (which == TIME_ZONE_ID_INVALID) return 0;
  LONG bias = zone.Bias;
  if (which == TIME_ZONE_ID_DAYLIGHT)
    bias += zone.DaylightBias;
  else if (which == TIME_ZONE_ID_STANDARD)
    bias += zone.StandardBias;
  return static_cast<int>(-bias);
}
