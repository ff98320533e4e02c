#pragma once
#include <QElapsedTimer>
#include <QObject>
#include <mutex>
#include <string>
#include <vector>

#include "protocol/event_record.h"

class EventTableModel;
class QAbstractItemView;

// The monitor window's event list as the listener's sink: each record becomes one row at the
// end of the list's model, followed by one step down of the scroll bar (a list scrolled to its
// end keeps showing the newest row, a list scrolled up moves by one row). Rows the model drops
// at its limit move the rows after them up.
//
// On the UI thread (the list's thread) the row is added at once. From a worker the records are
// queued without waiting for the UI thread and shown in order, in batches: a modem sends up to
// about 1900 events a second at 115200 baud, and one blocking hand-over to the UI thread per
// event would hold the listener back until the line's buffer overflows. The owner calls
// Flush() once the worker has ended, so that every event received is shown.
//
// Each batch costs the list a layout, so batches are spaced by
// FLUSH_PERIOD_MS, or by FLUSH_COST_FACTOR times what the last one took when that is longer:
// however fast events come, the batches keep the UI thread at most about a fifth busy.
class QtEventList : public EventSink {
 public:
  static constexpr int FLUSH_PERIOD_MS = 20;
  static constexpr int FLUSH_COST_FACTOR = 5;
  static constexpr int FLUSH_PERIOD_MAX_MS = 500;

  // `view` shows `model`; both live as long as the monitor window, which outlives its worker.
  QtEventList(EventTableModel* model, QAbstractItemView* view);
  ~QtEventList() override;
  QtEventList(const QtEventList&) = delete;
  QtEventList& operator=(const QtEventList&) = delete;

  void OnEvent(const EventRecord& record) override;
  // The port the events that follow come from (any thread).
  void SetPort(const std::wstring& port);

  // UI thread: shows every event received so far.
  void Flush();
  // UI thread: empties the list, events received but not shown yet included; events that
  // arrive afterwards are appended to the emptied list ("Очистить").
  void Clear();

 private:
  // UI thread: appends the rows of `records`, received on `port`, and takes one scroll step
  // per row.
  void ShowRows(const std::vector<EventRecord>& records, const std::wstring& port);
  // UI thread: flushes now, or when the period has passed since the last flush.
  void ScheduleFlush();
  EventTableModel* m_model;
  QAbstractItemView* m_view;
  QObject m_context;  // on the UI thread; the queued flushes die with this object

  std::mutex m_lock;  // guards the three members below
  std::vector<EventRecord> m_pending;
  bool m_flushRequested = false;
  std::wstring m_port;

  // UI thread only.
  QElapsedTimer m_sinceFlush;
  int m_flushPeriodMs = FLUSH_PERIOD_MS;
};
