#pragma once
#include "protocol/event_record.h"

class QTreeWidget;

// The monitor window's event list as the listener's sink: each record becomes one row with its
// three texts, appended at the end of the list on the UI thread (the list's thread); the call
// returns when the row is there, so a worker's rows appear in order.
class QtEventList : public EventSink {
 public:
  explicit QtEventList(QTreeWidget* list) : m_list(list) {}

  // Appends the row, then scrolls as one click on the down arrow of the scroll bar: a list
  // scrolled to its end keeps showing the newest row, a list scrolled up moves by one row.
  void OnEvent(const EventRecord& record) override;

 private:
  QTreeWidget* m_list;  // lives as long as the monitor window, which outlives its worker
};
