#pragma once
#include <cstddef>
#include <cstdint>

// Takes frames apart one byte at a time: '<' code length payload checksum '>'. It knows the
// frame's shape only; what a frame means, how long to wait for one and what to show meanwhile
// is up to its user.
//
// The payload goes into a buffer the caller gives, from its first byte on; bytes past the
// buffer's capacity are read to the frame's end but not stored. A dropped frame leaves nothing
// behind: the bytes it stored are zero again, so bytes a later frame does not carry stay zero.
// The byte at which a frame is dropped is not looked at again, so a '<' there does not open a
// new frame.

// Which frames a reader takes: a frame whose code or length byte is refused is dropped at
// that byte. Null takes every value. The checksum is never examined by the reader.
struct FrameRules {
  bool (*acceptCode)(uint8_t code) = nullptr;
  bool (*acceptLength)(uint8_t length) = nullptr;
};

class FrameReader {
 public:
  using Rules = FrameRules;

  enum class Step {
    NOTHING_YET,     // the byte was taken (or skipped outside a frame); no frame ends here
    FRAME_COMPLETE,  // the byte was the end byte of a frame: Code(), Length(), Payload()
    DROPPED,         // the frame ends here without its end byte, or was refused by the rules
  };

  FrameReader(uint8_t* payload, size_t capacity, Rules rules = {});

  Step Feed(uint8_t byte);
  // Back to waiting for '<', keeping what the buffer holds.
  void Reset();

  // Whether a frame has begun ('<' seen) and has not ended yet.
  bool InFrame() const { return m_phase != Phase::START; }

  // The frame in progress or the one that just ended.
  uint8_t Code() const { return m_code; }
  size_t Length() const { return m_length; }
  uint8_t Checksum() const { return m_checksum; }
  const uint8_t* Payload() const { return m_payload; }
  // How many payload bytes are in the buffer: the length, at most the capacity.
  size_t Stored() const { return m_length < m_capacity ? m_length : m_capacity; }
  // Zeroes the bytes the last frame stored (for a frame its user ignores).
  void ClearStored();

 private:
  enum class Phase { START, CODE, LENGTH, PAYLOAD, CHECKSUM, END };

  Step Drop();

  uint8_t* m_payload;
  size_t m_capacity;
  Rules m_rules;
  Phase m_phase = Phase::START;
  uint8_t m_code = 0;
  size_t m_length = 0;
  size_t m_index = 0;
  uint8_t m_checksum = 0;
};
