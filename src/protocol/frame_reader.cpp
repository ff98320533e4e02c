/*
 * Runs the byte-at-a-time frame state machine. Feed moves through the start, code, length,
 * payload, checksum and end phases and stores payload bytes in the caller's buffer. Frames that
 * the rules refuse, or that lack their end byte, go through Drop, which zeroes what they stored.
 */
#include "protocol/frame_reader.h"

#include <cstring>

#include "protocol/frame.h"

FrameReader::FrameReader(uint8_t* payload, size_t capacity, Rules rules)
    : m_payload(payload), m_capacity(payload ? capacity : 0), m_rules(rules) {}

void FrameReader::Reset() { m_phase = Phase::START; }

void FrameReader::ClearStored() {
  // m_index can pass the capacity when a frame was longer than the buffer; only the part actually
  // stored is zeroed.
  const size_t stored = m_index < m_capacity ? m_index : m_capacity;
  if (stored > 0) std::memset(m_payload, 0, stored);
}

FrameReader::Step FrameReader::Drop() {
  // What the dropped frame stored must not pass for payload of a later frame.
  ClearStored();
  m_phase = Phase::START;
  return Step::DROPPED;
}

FrameReader::Step FrameReader::Feed(uint8_t byte) {
  switch (m_phase) {
    case Phase::START:
      if (byte == FRAME_START) m_phase = Phase::CODE;
      return Step::NOTHING_YET;
    case Phase::CODE:
      m_code = byte;
      m_length = 0;
      m_index = 0;
      if (m_rules.acceptCode && !m_rules.acceptCode(byte)) return Drop();
      m_phase = Phase::LENGTH;
      return Step::NOTHING_YET;
    case Phase::LENGTH:
      if (m_rules.acceptLength && !m_rules.acceptLength(byte)) return Drop();
      m_length = byte;
      // Length 0 goes straight to the checksum; entering PAYLOAD would take the checksum byte as a
      // payload byte.
      m_phase = m_length == 0 ? Phase::CHECKSUM : Phase::PAYLOAD;
      return Step::NOTHING_YET;
    case Phase::PAYLOAD:
      if (m_index < m_capacity) m_payload[m_index] = byte;
      ++m_index;
      if (m_index >= m_length) m_phase = Phase::CHECKSUM;
      return Step::NOTHING_YET;
    case Phase::CHECKSUM:
      m_checksum = byte;
      m_phase = Phase::END;
      return Step::NOTHING_YET;
    case Phase::END:
      if (byte != FRAME_END) return Drop();
      m_phase = Phase::START;
      return Step::FRAME_COMPLETE;
  }
  return Step::NOTHING_YET;
}
