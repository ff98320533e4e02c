#pragma once
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QString>
#include <mutex>
#include <vector>

#include "protocol/event_record.h"

class QTreeWidget;

// The monitor window's event list as the listener's sink: each record becomes one row with its
// three texts at the end of the list, followed by one step down of the scroll bar (a list
// scrolled to its end keeps showing the newest row, a list scrolled up moves by one row).
//
// On the UI thread (the list's thread) the row is added at once. From a worker the records are
// queued without waiting for the UI thread and shown in order, in batches: a modem sends up to
// about 1900 events a second at 115200 baud, and one blocking hand-over to the UI thread per
// event would hold the listener back until the line's buffer overflows. The owner calls
// Flush() once the worker has ended, so that every event received is shown.
//
// Each batch costs the list a layout of all its rows, so batches are spaced by
// FLUSH_PERIOD_MS, or by FLUSH_COST_FACTOR times what the last one took when that is longer:
// however fast events come, the batches keep the UI thread at most about a fifth busy.
class QtEventList : public EventSink {
 public:
  static constexpr int FLUSH_PERIOD_MS = 20;
  static constexpr int FLUSH_COST_FACTOR = 5;
  static constexpr int FLUSH_PERIOD_MAX_MS = 500;

  explicit QtEventList(QTreeWidget* list);
  // Empties the list: its rows point to texts this object keeps.
  ~QtEventList() override;
  QtEventList(const QtEventList&) = delete;
  QtEventList& operator=(const QtEventList&) = delete;

  void OnEvent(const EventRecord& record) override;

  // UI thread: shows every event received so far.
  void Flush();
  // UI thread: empties the list, events received but not shown yet included; events that
  // arrive afterwards are appended to the emptied list ("Очистить").
  void Clear();

 private:
  // UI thread: appends the rows of `records` and takes one scroll step per row.
  void ShowRows(const std::vector<EventRecord>& records);
  // UI thread: flushes now, or when the period has passed since the last flush.
  void ScheduleFlush();
  // UI thread: the one copy of a row's kind or description text, shared by every row.
  const QString& KindText(const EventRecord& record);
  const QString& DescriptionText(const EventRecord& record);

  QTreeWidget* m_list;                // lives as long as the monitor window, which outlives its worker
  QPointer<QTreeWidget> m_listAlive;  // for the destructor, which may come after the list's end
  QObject m_context;                  // on the UI thread; the queued flushes die with this object

  std::mutex m_lock;  // guards the two members below
  std::vector<EventRecord> m_pending;
  bool m_flushRequested = false;

  // UI thread only.
  QElapsedTimer m_sinceFlush;
  int m_flushPeriodMs = FLUSH_PERIOD_MS;
  QString m_kindTexts[2];
  QString m_descriptionTexts[2][256];
};
