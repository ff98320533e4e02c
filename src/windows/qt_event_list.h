#pragma once
#include <string>

#include "protocol/event_listener.h"

class QTreeWidget;

// The monitor window's event list as the listener sees it. Every operation runs on the UI
// thread (the list's thread) and returns when it has run, so a worker's rows appear in order.
class QtEventList : public EventList {
 public:
  explicit QtEventList(QTreeWidget* list) : m_list(list) {}

  int Count() override;
  // An index past the end appends, as a list view does; the index used is returned.
  int InsertItem(int index, const std::wstring& text) override;
  // An index that is no longer in the list (emptied meanwhile) is ignored.
  void SetItemText(int index, int column, const std::wstring& text) override;
  // One click on the down arrow of the scroll bar: a list scrolled to its end keeps showing
  // the newest row, a list scrolled up moves by one row.
  void ScrollOneLine() override;

 private:
  QTreeWidget* m_list;  // lives as long as the monitor window, which outlives its worker
};
