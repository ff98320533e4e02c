#pragma once
#include <ctime>

// The local calendar time of a moment, thread-safe (localtime_r / localtime_s).
std::tm LocalCalendar(std::time_t secs);
