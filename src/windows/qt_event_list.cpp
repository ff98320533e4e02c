#include "windows/qt_event_list.h"

#include <QScrollBar>
#include <QStringList>
#include <QTreeWidget>

#include "ui/run_on_ui.h"

void QtEventList::OnEvent(const EventRecord& record) {
  const EventRowTexts texts = EventRowTextsOf(record);
  const QStringList columns = {QString::fromStdWString(texts.time), QString::fromStdWString(texts.kind),
                               QString::fromStdWString(texts.description)};
  RunOnUi(m_list, [&] {
    m_list->addTopLevelItem(new QTreeWidgetItem(columns));
    // The scroll range must already count the row just added.
    m_list->doItemsLayout();
    m_list->verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  });
}
