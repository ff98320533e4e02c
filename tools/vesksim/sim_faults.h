#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <vector>

// An event frame the virtual modem sends on its own: DEVICE START ('M') or DEVICE ERROR ('K').
struct SimEvent {
  uint8_t frameCode = 0x4D;
  uint8_t code = 0;
  bool operator==(const SimEvent&) const = default;
};

// Behaviour of a real modem that tests need to provoke, chosen on the command line.
struct SimFaults {
  std::set<uint8_t> silentCodes;            // requests that get no answer at all
  int64_t delayMs = 0;                      // pause before every answer
  int64_t eventEveryMs = 0;                 // periodic events (0 = none)
  std::vector<SimEvent> periodicEvents;     // sent in turn; DEVICE START 0 when empty
  std::map<uint8_t, SimEvent> eventBefore;  // request code -> event sent right before its answer
  int noiseBytes = 0;                       // bytes of noise before every answer
  bool badChecksum = false;                 // every answer carries a wrong checksum
  int dropFragment = 0;                     // INFO TABLE fragment (1-based) never sent; 0 = none
  std::optional<uint8_t> leaveFirst;        // LEAVE NET result of the first reply
  std::optional<uint8_t> leaveSecond;       // ... of the second reply (none: no second reply)
  bool leaveResultGiven = false;            // the two above replace the modem's own judgement
  int64_t leaveSecondDelayMs = 300;         // the network takes this long to exclude a router
  int64_t fragmentGapMs = 20;               // pause between INFO TABLE fragments
  std::optional<uint8_t> bridgeResult;      // BRIDGE result instead of the modem's judgement
  std::optional<uint8_t> netStartResult;    // NET START result instead of the modem's judgement
  bool saveFails = false;                   // the save answers with a failure
  bool lineRate = false;                    // both directions paced at the interface's baud rate
  int64_t burstCount = 0;                   // events sent back to back when a burst is started
};
