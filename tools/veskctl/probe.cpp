/*
 * Runs FindLineSettings over the given order of line settings within the time budget. It shows
 * each try on the status line, then the setting that answered or the rates that were tried.
 */
#include "probe.h"

#include <algorithm>

#include "core/text_convert.h"
#include "ctl_texts.h"
#include "output_format.h"

ProbeResult ProbeLine(const std::wstring& portName, const std::function<std::unique_ptr<SerialDevice>()>& makeDevice,
                      const std::vector<LineSettings>& order, StreamStatusLine& status, Clock& clock,
                      const StopRequest* stop, int64_t budgetMs) {
  const auto stopped = [stop] { return stop && stop->Requested(); };
  // Rates are kept in the order first tried, without duplicates. For example, tries at 115200 8N1,
  // 115200 8E1 and 9600 8N1 give "115200, 9600".
  std::vector<uint32_t> rates;  // the rates tried, each once
  ProbeResult result = FindLineSettings(
      portName, makeDevice, order, budgetMs, clock, stopped, [&status, &rates](const LineSettings& line) {
        if (std::find(rates.begin(), rates.end(), line.baudRate) == rates.end()) rates.push_back(line.baudRate);
        status.SetText(ctl_texts::PROBE_TRY_PREFIX + FromUtf8(LineSettingsText(line)));
      });
  // An open failure returns with the status line as the last try left it.
  if (result.openFailure) return result;
  if (result.answeredAt) {
    status.SetText(ctl_texts::PROBE_FOUND_PREFIX + FromUtf8(LineSettingsText(*result.answeredAt)));
  } else if (result.budgetSpent) {
    std::wstring tried;
    for (uint32_t rate : rates) tried += (tried.empty() ? L"" : L", ") + std::to_wstring(rate);
    status.SetText(ctl_texts::PROBE_NOT_FOUND_AT_PREFIX + tried);
  } else {
    status.SetText(ctl_texts::PROBE_NOT_FOUND);
  }
  return result;
}
