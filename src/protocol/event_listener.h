#pragma once
#include <cstdint>
#include <string>

#include "core/clock.h"

class ModemClient;

// The list operations the passive listener needs from the monitor window's event list.
class EventList {
 public:
  virtual ~EventList() = default;
  virtual int Count() = 0;
  // Inserts an item with its column-0 text; returns the index actually used.
  virtual int InsertItem(int index, const std::wstring& text) = 0;
  virtual void SetItemText(int index, int column, const std::wstring& text) = 0;
  // Scrolls the list by one line downwards.
  virtual void ScrollOneLine() = 0;
};

// "%02d-%02d-%02d %02d.%02d.%02d.%04d": day, month, year mod 2000, hour, minute, second, ms.
std::wstring FormatEventTime(const LocalTime& time);

// Reads the line until client.m_listening is 0, appending one row per DEVICE START /
// DEVICE ERROR frame. Sends nothing. Returns 0.
int ListenForEvents(ModemClient& client, EventList& eventList);
void AppendEventRow(uint8_t eventCode, uint8_t frameCode, EventList& eventList, Clock& clock = SystemClock());
