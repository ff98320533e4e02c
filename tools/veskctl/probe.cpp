#include "probe.h"

#include "core/text_convert.h"
#include "ctl_texts.h"
#include "output_format.h"

ProbeResult ProbeLine(const std::wstring& portName, const std::function<std::unique_ptr<SerialDevice>()>& makeDevice,
                      StopBits stopBits, StreamStatusLine& status, Clock& clock, const StopRequest* stop) {
  const auto stopped = [stop] { return stop && stop->Requested(); };
  ProbeResult result =
      FindLineSettings(portName, makeDevice, stopBits, clock, stopped, [&status](const LineSettings& line) {
        status.SetText(ctl_texts::PROBE_TRY_PREFIX + FromUtf8(LineSettingsText(line)));
      });
  if (result.openFailure) return result;
  if (result.answeredAt)
    status.SetText(ctl_texts::PROBE_FOUND_PREFIX + FromUtf8(LineSettingsText(*result.answeredAt)));
  else
    status.SetText(ctl_texts::PROBE_NOT_FOUND);
  return result;
}
