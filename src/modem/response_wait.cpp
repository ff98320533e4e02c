// The response receiver of ModemClient: the frames of the line taken apart by the frame
// reader, with the time-out that every byte of a frame restarts (within a bound of twice the
// time-out, counted from the start of the wait between frames and from the start of the frame
// while one arrives), the progress texts of a silent line and the handling of the modem's
// event frames.
#include <fmt/printf.h>
#include <fmt/xchar.h>

#include "core/deadline.h"
#include "modem/modem_client.h"
#include "protocol/code_texts.h"
#include "protocol/frame.h"
#include "protocol/frame_reader.h"
#include "protocol/protocol_texts.h"

namespace {

// Length of the bound that frames cannot restart, in time-outs.
constexpr int64_t WAIT_BOUND_IN_TIMEOUTS = 2;
// How long the time-out text stays before the wait returns, ms.
constexpr int64_t TIMEOUT_TEXT_PAUSE_MS = 600;

// Progress value shown while the line is silent: 101 - timeout / whole seconds elapsed.
// Values below 0 (waits above 101 s) are shown as 0.
unsigned ProgressValue(int32_t timeoutSec, int64_t wholeSeconds) {
  const int64_t value = 101 - timeoutSec / wholeSeconds;
  return value < 0 ? 0u : static_cast<unsigned>(value);
}

}  // namespace

int ModemClient::WaitResponse(uint8_t* buffer, size_t capacity, uint8_t expectedCode) {
  return WaitResponse(buffer, capacity, expectedCode, m_timeoutSec);
}

int ModemClient::WaitResponse(uint8_t* buffer, size_t capacity, uint8_t expectedCode, int32_t timeoutSec) {
  FrameReader reader(buffer, capacity);
  int64_t activity = m_clock.NowMs();
  // Frames and DEVICE START events restart the time-out; a modem in a reboot loop or a line
  // full of frames at the wrong rate would restart it for ever. So between frames the wait ends
  // on the time-out path once it has lasted twice the time-out (noticed after the read under
  // way). A frame that has begun is not cut off by that bound: a late answer on a slow line
  // may take longer than the rest of the wait to arrive, each byte in time. The frame has a
  // bound of its own instead, twice the time-out from its '<', so a frame that trickles on
  // without end cannot hold the wait either.
  const int64_t boundMs = WAIT_BOUND_IN_TIMEOUTS * 1000 * int64_t{timeoutSec};
  const Deadline waitBound(m_clock, boundMs);
  Deadline frameBound(m_clock, boundMs);
  m_waitEnd = WaitEnd::RESPONSE;
  m_responseLength = 0;

  for (;;) {
    // A stop request is looked at before every read, so it is seen at most one read bound
    // after it was made. The wait ends at once, without the time-out text and its pause.
    if (StopRequested()) {
      m_waitEnd = WaitEnd::STOPPED;
      return 1;
    }
    uint8_t byte = 0;
    const bool delivered = m_port.ReadOneByte(&byte) == 1;
    // A device that has gone will not answer: the wait ends at once, without the time-out
    // text and its pause.
    if (!delivered && m_port.DeviceGone()) {
      m_waitEnd = WaitEnd::DEVICE_GONE;
      return 1;
    }
    if (delivered) {
      // Every byte of a frame after its '<' restarts the activity clock, the end byte of a
      // dropped frame included; bytes outside a frame and the '<' itself do not.
      const bool inFrame = reader.InFrame();
      if (inFrame) activity = m_clock.NowMs();
      const FrameReader::Step step = reader.Feed(byte);
      if (!inFrame && reader.InFrame()) frameBound.Start();
      if (step == FrameReader::Step::FRAME_COMPLETE) {
        const uint8_t code = reader.Code();
        if (code == expectedCode) {
          m_responseLength = reader.Length();
          return 0;
        }
        if (code == EVENT_DEVICE_START) {
          m_info.m_lastStartEvent = DeviceStartText(capacity > 0 ? buffer[0] : 0);
          // The event's payload is not the response: clear what it left in the buffer.
          reader.ClearStored();
        } else if (code == EVENT_DEVICE_ERROR) {
          // A modem error never counts as the expected response.
          m_info.m_lastErrorEvent = DeviceErrorText(capacity > 0 ? buffer[0] : 0);
          m_waitEnd = WaitEnd::DEVICE_ERROR;
          return 1;
        } else {
          reader.ClearStored();
        }
      }
    }

    const double elapsed = static_cast<double>(m_clock.NowMs() - activity) / 1000.0;
    const bool bounded = reader.InFrame() ? frameBound.Expired() : waitBound.Expired();
    if (elapsed >= timeoutSec || bounded) {
      m_waitEnd = WaitEnd::TIMEOUT;
      SetStatus(protocol_texts::WAIT_TIMEOUT);
      m_clock.SleepMs(TIMEOUT_TEXT_PAUSE_MS);
      return 1;
    }
    // The progress shows only between frames, never while one is being received.
    const auto wholeSeconds = static_cast<int64_t>(elapsed);
    if (!reader.InFrame() && wholeSeconds != 0) {
      SetStatus(fmt::sprintf(protocol_texts::WAIT_PROGRESS_FORMAT, ProgressValue(timeoutSec, wholeSeconds)));
    }
  }
}
