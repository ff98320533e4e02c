#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/clock.h"
#include "core/status_line.h"

// Records every status text with the (virtual) time it was written.
class RecordingStatusLine : public StatusLine {
 public:
  struct Entry {
    int64_t atMs;
    std::wstring text;
  };
  explicit RecordingStatusLine(Clock* clock = nullptr) : m_clock(clock) {}
  void SetText(const std::wstring& text) override { m_entries.push_back({m_clock ? m_clock->NowMs() : 0, text}); }

  const std::vector<Entry>& Entries() const { return m_entries; }
  std::vector<std::wstring> Texts() const {
    std::vector<std::wstring> texts;
    for (const auto& e : m_entries) texts.push_back(e.text);
    return texts;
  }
  // The texts with consecutive repeats folded, as a user sees them change.
  std::vector<std::wstring> DistinctTexts() const {
    std::vector<std::wstring> texts;
    for (const auto& e : m_entries)
      if (texts.empty() || texts.back() != e.text) texts.push_back(e.text);
    return texts;
  }
  std::wstring Last() const { return m_entries.empty() ? std::wstring() : m_entries.back().text; }
  void Clear() { m_entries.clear(); }

 private:
  Clock* m_clock;
  std::vector<Entry> m_entries;
};
