/*
 * Implements the scripted serial device. Fed bytes wait in a queue ordered by the time they become
 * readable. Each ReadByte either takes the next byte due within its 300 ms bound, moving the
 * shared VirtualClock to that time, or spends the whole bound. Write records every frame with its
 * time and, keyed by the frame's second byte, feeds a one-off or standing reply through FeedAfter.
 * Public fields drive the failure cases: failed opens, queued error masks, short writes and the
 * device going away. The free helpers build frames, join byte runs and print hex for the tests.
 */
#include "scripted_device.h"

#include <algorithm>

#include "protocol/frame.h"
#include "protocol/hex_dump.h"

void ScriptedDevice::Feed(const std::vector<uint8_t>& bytes, int64_t atMs) {
  if (atMs < 0) atMs = m_clock.NowMs();
  // Keep the queue ordered by time; bytes with equal times keep their order.
  for (uint8_t b : bytes) {
    // upper_bound places a byte after every byte with an equal time: with bytes at 10 and 20
    // pending, one fed at 20 goes after the existing 20.
    auto pos = std::upper_bound(m_pending.begin(), m_pending.end(), atMs,
                                [](int64_t t, const Pending& p) { return t < p.atMs; });
    m_pending.insert(pos, Pending{atMs, b});
  }
}

void ScriptedDevice::Answer(uint8_t requestCode, const std::vector<uint8_t>& bytes, int64_t delayMs) {
  m_answers[requestCode].push_back(Reply{bytes, delayMs});
}

void ScriptedDevice::AnswerOnce(uint8_t requestCode, const std::vector<uint8_t>& bytes, int64_t delayMs) {
  m_onceAnswers[requestCode].push_back(Reply{bytes, delayMs});
}

std::vector<uint8_t> ScriptedDevice::AllWritten() const {
  std::vector<uint8_t> all;
  for (const auto& w : m_written) all.insert(all.end(), w.begin(), w.end());
  return all;
}

// The attempt is counted and its path and settings are recorded even when m_failOpen makes it
// fail.
bool ScriptedDevice::Open(const std::string& path, const LineSettings& settings) {
  ++m_openCount;
  m_openedPath = path;
  m_openedWith = settings;
  if (m_failOpen) return false;
  m_open = true;
  return true;
}

void ScriptedDevice::Close() {
  if (!m_open) return;
  m_open = false;
  ++m_closeCount;
}

uint32_t ScriptedDevice::ClearErrors() {
  if (m_errorMasks.empty()) return 0;
  const uint32_t mask = m_errorMasks.front();
  m_errorMasks.pop_front();
  return mask;
}

int ScriptedDevice::ReadByte(uint8_t* byte) {
  ++m_readCount;
  if (m_beforeRead) m_beforeRead();
  const int64_t now = m_clock.NowMs();
  if (Gone()) {
    // Like the system's device: once gone, every read waits out its bound.
    m_clock.Advance(300);
    return 0;
  }
  // A read under way when the device goes ends then.
  if (m_goneAtMs && *m_goneAtMs < now + 300 && (m_pending.empty() || m_pending.front().atMs >= *m_goneAtMs)) {
    m_clock.Advance(*m_goneAtMs - now);
    return 0;
  }
  // Delivers a byte due before the bound ends. With now at 1000, a byte at 1150 moves the clock to
  // 1150 and then on by m_byteCostMs. A byte at 1300 is not due; this read idles to 1300 and the
  // next read takes it at once.
  if (!m_pending.empty() && m_pending.front().atMs < now + 300) {
    if (m_pending.front().atMs > now) m_clock.Advance(m_pending.front().atMs - now);
    *byte = m_pending.front().byte;
    m_pending.pop_front();
    m_clock.Advance(m_byteCostMs);
    return 1;
  }
  m_clock.Advance(300);
  return 0;
}

size_t ScriptedDevice::Write(const uint8_t* data, size_t length) {
  if (Gone()) {
    // Like the system's device: once gone, every read waits out its bound.
    m_clock.Advance(300);
    return 0;
  }
  std::vector<uint8_t> frame(data, data + length);
  m_written.push_back(frame);
  m_writtenAtMs.push_back(m_clock.NowMs());
  if (frame.size() >= 2) {
    const uint8_t code = frame[1];
    const Reply* reply = nullptr;
    // A reply that is popped is copied into once first, because the queue's element is gone after
    // pop_front.
    Reply once;
    if (auto it = m_onceAnswers.find(code); it != m_onceAnswers.end() && !it->second.empty()) {
      once = it->second.front();
      it->second.pop_front();
      reply = &once;
    } else if (auto it2 = m_answers.find(code); it2 != m_answers.end() && !it2->second.empty()) {
      // The standing queue is consumed until one reply is left, and that reply then answers every
      // later write.
      if (it2->second.size() > 1) {
        once = it2->second.front();
        it2->second.pop_front();
        reply = &once;
      } else {
        reply = &it2->second.front();
      }
    }
    // An empty reply feeds nothing, so the request goes unanswered.
    if (reply && !reply->bytes.empty()) FeedAfter(reply->bytes, reply->delayMs);
  }
  // Never below 0: with m_shortWriteBy at 2, a 1-byte write reports 0.
  return length >= m_shortWriteBy ? length - m_shortWriteBy : 0;
}

ScriptedDeviceHandle MakeScriptedDevice(VirtualClock& clock) {
  auto owned = std::make_unique<ScriptedDevice>(clock);
  // raw stays valid only as long as whoever takes owned keeps it alive.
  ScriptedDevice* raw = owned.get();
  return {std::move(owned), raw};
}

std::optional<std::string> ScriptedPortPath(const std::wstring& name) {
  // An empty name has no device, and "COM1" becomes "scripted:COM1".
  if (name.empty()) return std::nullopt;
  std::string path = "scripted:";
  for (wchar_t c : name) path += static_cast<char>(c);  // test names are ASCII
  return path;
}

std::vector<uint8_t> Frame(uint8_t code, const std::vector<uint8_t>& payload) { return BuildFrame(code, payload); }

std::vector<uint8_t> Concat(std::initializer_list<std::vector<uint8_t>> parts) {
  std::vector<uint8_t> all;
  for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

std::string Hex(const std::vector<uint8_t>& bytes) { return HexDump(bytes); }
