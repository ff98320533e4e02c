#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The least time an operation can take on a serial line: every frame it exchanged, clocked at
// the line rate in both directions, plus the pauses the tool must make and the time the modem
// takes before it may answer. Nothing of the PC's own work is in it.

// One frame of `veskctl --trace`: "> 3C 0A 00 0A 3E" sent, "< 3C 4A ..." received.
struct TraceFrame {
  bool sent = false;
  std::vector<uint8_t> bytes;
};

// The frames of a trace, in order; other lines (the status texts) are skipped.
std::vector<TraceFrame> ParseTrace(const std::string& text);

struct LineFormat {
  uint32_t baud = 115200;
  int characterBits = 10;  // start bit, 8 data bits, no parity, 1 stop bit
  double CharacterSeconds() const { return static_cast<double>(characterBits) / baud; }
};

struct FloorRules {
  // A sequence (read, write, network state) pauses after every command, the last included.
  bool pauseAfterEachCommand = false;
  double pauseSeconds = 0.100;
  // The modem's own time before reply `replyIndex` (0 = first) to a request may start,
  // counted from the end of the request on the wire.
  std::function<double(uint8_t requestCode, int replyIndex)> modemWaitSeconds;
};

struct Floor {
  double seconds = 0;       // the whole floor
  double wireSeconds = 0;   // characters on the line, both directions
  double pauseSeconds = 0;  // pauses of the tool
  double modemSeconds = 0;  // time the modem takes beyond the line (LEAVE NET's second stage)
  int commands = 0;         // requests sent
  int replies = 0;          // frames received
  size_t bytesSent = 0;
  size_t bytesReceived = 0;
};

// Walks the frames on one time line: a request starts when the line is free (and after the
// pause of the previous command of a sequence); a reply starts when the request has been
// clocked in, the modem's wait has passed and the previous reply has left.
Floor ComputeFloor(const std::vector<TraceFrame>& frames, const LineFormat& line, const FloorRules& rules);

// The modem waits of vesksim with its defaults: INFO TABLE fragment k may not start before
// k x 20 ms, LEAVE NET's second reply comes 300 ms after the request (the network excludes the
// router meanwhile).
double VesksimModemWait(uint8_t requestCode, int replyIndex);
