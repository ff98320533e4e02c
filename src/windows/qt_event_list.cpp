#include "windows/qt_event_list.h"

#include <QScrollBar>
#include <QTreeWidget>
#include <algorithm>

#include "app/run_on_ui.h"

int QtEventList::Count() {
  int count = 0;
  RunOnUi(m_list, [&] { count = m_list->topLevelItemCount(); });
  return count;
}

int QtEventList::InsertItem(int index, const std::wstring& text) {
  int used = -1;
  const QString shown = QString::fromStdWString(text);
  RunOnUi(m_list, [&] {
    used = std::clamp(index, 0, m_list->topLevelItemCount());
    auto* item = new QTreeWidgetItem;
    item->setText(0, shown);
    m_list->insertTopLevelItem(used, item);
  });
  return used;
}

void QtEventList::SetItemText(int index, int column, const std::wstring& text) {
  const QString shown = QString::fromStdWString(text);
  RunOnUi(m_list, [&] {
    if (QTreeWidgetItem* item = m_list->topLevelItem(index)) item->setText(column, shown);
  });
}

void QtEventList::ScrollOneLine() {
  RunOnUi(m_list, [&] {
    // The scroll range must already count the rows just added.
    m_list->doItemsLayout();
    m_list->verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  });
}
