// The passive listener of the monitor: reads the line byte by byte and appends one row per
// DEVICE START / DEVICE ERROR frame. It sends nothing and accepts nothing but event frames.
#include "protocol/event_listener.h"

#include <cwchar>

#include "modem/modem_client.h"
#include "protocol/code_texts.h"
#include "protocol/frame.h"
#include "protocol/protocol_texts.h"

namespace {

// Wait after a pass that delivered no byte, milliseconds.
constexpr int64_t IDLE_PASS_WAIT_MS = 40;
// Payload length of an event frame.
constexpr uint8_t EVENT_PAYLOAD_LENGTH = 0x01;

enum ListenerState { kStart = 1, kCode, kLength, kEventCode, kChecksum, kEnd };

}  // namespace

std::wstring FormatEventTime(const LocalTime& time) {
  wchar_t text[64];
  std::swprintf(text, 64, protocol_texts::EVENT_TIME_FORMAT, time.day, time.month, time.year % 2000, time.hour,
                time.minute, time.second, time.millisecond);
  return text;
}

void AppendEventRow(uint8_t eventCode, uint8_t frameCode, EventList& eventList, Clock& clock) {
  const std::wstring timeText = FormatEventTime(clock.LocalNow());
  const int index = eventList.InsertItem(eventList.Count(), timeText);
  if (frameCode == EVENT_DEVICE_ERROR) {
    eventList.SetItemText(index, 1, protocol_texts::EVENT_ERROR);
    eventList.SetItemText(index, 2, DeviceErrorText(eventCode));
  } else if (frameCode == EVENT_DEVICE_START) {
    eventList.SetItemText(index, 1, protocol_texts::EVENT_START);
    eventList.SetItemText(index, 2, DeviceStartText(eventCode));
  }
  eventList.ScrollOneLine();
}

int ListenForEvents(ModemClient& client, EventList& eventList) {
  client.m_listening = 1;
  int state = kStart;
  uint8_t frameCode = 0;
  uint8_t eventCode = 0;
  for (;;) {
    uint8_t byte = 0;
    const bool delivered = client.m_port && client.m_port->ReadOneByte(&byte) == 1;
    if (!delivered) {
      client.m_clock->SleepMs(IDLE_PASS_WAIT_MS);
    } else {
      // A byte that sends the receiver back to the start is not looked at again: a '<' in
      // place of a code, length or end byte does not open a new frame.
      switch (state) {
        case kStart:
          if (byte == FRAME_START) state = kCode;
          break;
        case kCode:
          if (byte == EVENT_DEVICE_START || byte == EVENT_DEVICE_ERROR) {
            frameCode = byte;
            state = kLength;
          } else {
            state = kStart;
          }
          break;
        case kLength:
          state = byte == EVENT_PAYLOAD_LENGTH ? kEventCode : kStart;
          break;
        case kEventCode:
          eventCode = byte;
          state = kChecksum;
          break;
        case kChecksum:
          // The checksum is not examined.
          state = kEnd;
          break;
        case kEnd:
          if (byte == FRAME_END) AppendEventRow(eventCode, frameCode, eventList, *client.m_clock);
          state = kStart;
          break;
      }
    }
    if (client.m_listening == 0) break;
  }
  return 0;
}
