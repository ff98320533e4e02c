// The passive listener of the monitor: reads the line byte by byte and reports one record per
// DEVICE START / DEVICE ERROR frame. It sends nothing and accepts nothing but event frames.
#include "protocol/event_listener.h"

#include "protocol/frame.h"
#include "protocol/frame_reader.h"

namespace {

// Wait after a pass that delivered no byte, milliseconds.
constexpr int64_t IDLE_PASS_WAIT_MS = 40;
// Payload length of an event frame.
constexpr uint8_t EVENT_PAYLOAD_LENGTH = 0x01;

bool IsEventCode(uint8_t code) { return code == EVENT_DEVICE_START || code == EVENT_DEVICE_ERROR; }
bool IsEventLength(uint8_t length) { return length == EVENT_PAYLOAD_LENGTH; }

}  // namespace

int ListenForEvents(SerialPort& port, std::atomic<int32_t>& listening, Clock& clock, EventSink& sink,
                    const StopRequest* stop) {
  listening = 1;
  // Any other code, or a length other than 1, drops the frame at that byte; a byte that sends
  // the reader back to the start is not looked at again, so a '<' in place of a code, length
  // or end byte does not open a new frame.
  uint8_t eventCode = 0;
  FrameReader reader(&eventCode, 1, {IsEventCode, IsEventLength});
  for (;;) {
    uint8_t byte = 0;
    if (port.ReadOneByte(&byte) != 1) {
      if (port.DeviceGone()) return 1;
      clock.SleepMs(IDLE_PASS_WAIT_MS);
    } else if (reader.Feed(byte) == FrameReader::Step::FRAME_COMPLETE) {
      // The checksum is not examined.
      const EventKind kind = reader.Code() == EVENT_DEVICE_ERROR ? EventKind::DEVICE_ERROR : EventKind::DEVICE_START;
      sink.OnEvent({clock.LocalNow(), kind, eventCode});
    }
    if (listening == 0 || (stop && stop->Requested())) break;
  }
  return 0;
}
