/*
 * Turns veskctl --trace text into frames and replays them on one clock to get the least time the
 * exchange could take. ParseTrace keeps lines of the form "> " or "< " followed by two-digit hex
 * bytes. ComputeFloor walks those frames in order, adding wire time, the tool's pauses and the
 * modem waits from FloorRules. VesksimModemWait supplies the waits vesksim makes by default.
 */
#include "wire_floor.h"

#include <algorithm>
#include <cctype>
#include <sstream>

namespace {

constexpr uint8_t CODE_INFO_TABLE = 0x85;
constexpr uint8_t CODE_LEAVE_NET = 0x8A;
constexpr double INFO_TABLE_FRAGMENT_GAP_S = 0.020;
constexpr double LEAVE_NET_SECOND_STAGE_S = 0.300;

// Fails if any token is not exactly two hex digits or if there are no tokens; the frame is then
// dropped.
bool ParseHexLine(const std::string& text, std::vector<uint8_t>* bytes) {
  std::istringstream in(text);
  std::string part;
  while (in >> part) {
    if (part.size() != 2 || !std::isxdigit(static_cast<unsigned char>(part[0])) ||
        !std::isxdigit(static_cast<unsigned char>(part[1])))
      return false;
    bytes->push_back(static_cast<uint8_t>(std::stoul(part, nullptr, 16)));
  }
  return !bytes->empty();
}

}  // namespace

std::vector<TraceFrame> ParseTrace(const std::string& text) {
  std::vector<TraceFrame> frames;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (line.size() < 3 || (line[0] != '>' && line[0] != '<') || line[1] != ' ') continue;
    TraceFrame frame;
    frame.sent = line[0] == '>';
    if (ParseHexLine(line.substr(2), &frame.bytes)) frames.push_back(std::move(frame));
  }
  return frames;
}

Floor ComputeFloor(const std::vector<TraceFrame>& frames, const LineFormat& line, const FloorRules& rules) {
  Floor floor;
  double t = 0;
  double requestEnd = 0;
  uint8_t requestCode = 0;
  int replyIndex = 0;
  for (const TraceFrame& frame : frames) {
    // 6 bytes at 115200 baud take 6 × 10 / 115200 ≈ 0.52 ms.
    const double wire = static_cast<double>(frame.bytes.size()) * line.CharacterSeconds();
    floor.wireSeconds += wire;
    if (frame.sent) {
      if (floor.commands > 0 && rules.pauseAfterEachCommand) {
        t += rules.pauseSeconds;
        floor.pauseSeconds += rules.pauseSeconds;
      }
      t += wire;
      requestEnd = t;
      // The second byte is taken as the request code; a one-byte frame gives 0.
      requestCode = frame.bytes.size() > 1 ? frame.bytes[1] : 0;
      replyIndex = 0;
      ++floor.commands;
      floor.bytesSent += frame.bytes.size();
    } else {
      const double wait = rules.modemWaitSeconds ? rules.modemWaitSeconds(requestCode, replyIndex) : 0.0;
      // A reply starts once the line is free and the modem's wait after the request end has
      // passed: a request ending at 1 ms with a 300 ms wait starts its reply at 301 ms, and the
      // 300 ms is counted in modemSeconds.
      const double start = std::max(t, requestEnd + wait);
      floor.modemSeconds += start - t;
      t = start + wire;
      ++replyIndex;
      ++floor.replies;
      floor.bytesReceived += frame.bytes.size();
    }
  }
  // The last command of a sequence pauses too.
  if (floor.commands > 0 && rules.pauseAfterEachCommand) {
    t += rules.pauseSeconds;
    floor.pauseSeconds += rules.pauseSeconds;
  }
  floor.seconds = t;
  return floor;
}

double VesksimModemWait(uint8_t requestCode, int replyIndex) {
  // Fragment k may not start before k × 20 ms after the request: fragment 3 waits 60 ms.
  if (requestCode == CODE_INFO_TABLE) return replyIndex * INFO_TABLE_FRAGMENT_GAP_S;
  if (requestCode == CODE_LEAVE_NET && replyIndex == 1) return LEAVE_NET_SECOND_STAGE_S;
  return 0.0;
}
