// monitor: the modem's start and error events printed as they come, until a count, a time
// or a stop request ends it.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "append_file.h"
#include "command_table.h"
#include "core/text_convert.h"
#include "core/utc_offset.h"
#include "ctl_texts.h"
#include "modem/modem_client.h"
#include "modem/operation_texts.h"
#include "protocol/event_listener.h"
#include "protocol/event_log.h"

namespace {

// How often a monitor looks at its deadline.
constexpr auto MONITOR_WATCH_STEP = std::chrono::milliseconds(100);

// The monitor window's event list, printed instead of shown: one line per event.
class PrintingEventSink : public EventSink {
 public:
  PrintingEventSink(PortRun& run, ModemClient& client) : m_run(run), m_client(client) {}
  void OnEvent(const EventRecord& record) override {
    const std::string jsonLine = EventJsonLine(record, LocalUtcOffsetMinutes(), m_run.port);
    const std::string line = m_run.request.json ? jsonLine : m_run.prefix + EventText(record);
    ++m_count;
    const bool limitReached = m_run.request.monitorCount && m_count >= *m_run.request.monitorCount;
    if (!AppendToFile(jsonLine) || !m_run.output.Write(line) || limitReached) m_client.StopListening();
  }
  // What ended the run when the --output file could not be written.
  std::optional<CtlError> m_fileFailure;

 private:
  // The event's JSON line to the --output file, if there is one; a failed reopening is told
  // on stderr first (the events go on in the file open so far).
  bool AppendToFile(const std::string& jsonLine) {
    AppendFile* file = m_run.env.monitorOutput;
    if (!file) return true;
    const std::wstring path = FromUtf8(file->Path());
    if (const std::string failure = file->TakeReopenFailure(); !failure.empty())
      m_run.log.Line(m_run.prefix + ToUtf8(ctl_texts::MONITOR_OUTPUT_FAILED_PREFIX + path + L": " + FromUtf8(failure)));
    std::string reason;
    if (file->Append(jsonLine, &reason)) return true;
    m_fileFailure = CtlError{"file_write_failed",
                             ctl_texts::MONITOR_OUTPUT_WRITE_FAILED_PREFIX + path + L": " + FromUtf8(reason),
                             EXIT_FAILED,
                             {}};
    return false;
  }

  PortRun& m_run;
  ModemClient& m_client;
  int m_count = 0;
};

}  // namespace

PortOutcome RunMonitor(ModemRun& m) {
  PortRun& run = m.run;
  ModemClient& client = m.client;
  client.SetStatus(operation_texts::MONITORING);
  PrintingEventSink sink(run, client);
  std::mutex mutex;
  std::condition_variable wake;
  bool done = false;
  // Watches the deadline; the listener sees its flag, and the stop request, at its next read.
  std::thread watcher([&] {
    using Steady = std::chrono::steady_clock;
    const auto start = Steady::now();
    const auto end = run.request.monitorSeconds
                         ? start + std::chrono::duration_cast<Steady::duration>(
                                       std::chrono::duration<double>(*run.request.monitorSeconds))
                         : Steady::time_point::max();
    std::unique_lock<std::mutex> lock(mutex);
    while (!wake.wait_for(lock, MONITOR_WATCH_STEP, [&] { return done; })) {
      if (Steady::now() >= end) {
        client.StopListening();
      }
    }
  });
  const bool deviceGone = client.ListenForEvents(sink) == 1;
  {
    std::lock_guard<std::mutex> lock(mutex);
    done = true;
  }
  wake.notify_all();
  watcher.join();
  PortOutcome o;
  if (sink.m_fileFailure) {
    client.SetStatus(sink.m_fileFailure->text);
    o.error = sink.m_fileFailure;
  } else if (run.env.stop && run.env.stop->Requested()) {
    o.error = CtlError{"stopped", ctl_texts::STOPPED, EXIT_FAILED, {}};
  } else if (deviceGone) {
    client.SetStatus(operation_texts::DEVICE_GONE);
    o.error = CtlError{"device_gone", operation_texts::DEVICE_GONE, EXIT_FAILED, {}};
  }
  return o;
}
