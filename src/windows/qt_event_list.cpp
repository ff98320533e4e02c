#include "windows/qt_event_list.h"

#include <QMetaObject>
#include <QScrollBar>
#include <QThread>
#include <QTimer>
#include <QTreeWidget>
#include <algorithm>

namespace {

// A row of the log as the list keeps it. A long log holds 100,000 rows and more, while a modem
// repeats a few dozen texts: the kind and the description point to texts every row shares, and
// the time (22 ASCII characters) is held in the item itself. An edit of a column falls back to
// the item's own storage.
class EventRowItem final : public QTreeWidgetItem {
 public:
  static constexpr int TIME_CAPACITY = 23;

  // Whether `time` can be held in the item: ASCII of at most TIME_CAPACITY characters.
  static bool Holds(const std::wstring& time) {
    return time.size() <= TIME_CAPACITY && std::all_of(time.begin(), time.end(), [](wchar_t c) { return c < 0x80; });
  }

  EventRowItem(const std::wstring& time, const QString* kind, const QString* description)
      : m_timeLength(static_cast<unsigned char>(time.size())), m_kind(kind), m_description(description) {
    std::transform(time.begin(), time.end(), m_time, [](wchar_t c) { return static_cast<char>(c); });
  }

  QVariant data(int column, int role) const override {
    if (!Compact(column, role)) return QTreeWidgetItem::data(column, role);
    if (column == 0) return QString::fromLatin1(m_time, m_timeLength);
    return column == 1 ? *m_kind : *m_description;
  }

  void setData(int column, int role, const QVariant& value) override {
    if (Compact(column, role)) m_edited = static_cast<unsigned char>(m_edited | (1u << column));
    QTreeWidgetItem::setData(column, role, value);
  }

 private:
  bool Compact(int column, int role) const {
    return (role == Qt::DisplayRole || role == Qt::EditRole) && column >= 0 && column < 3 &&
           !(m_edited & (1u << column));
  }

  char m_time[TIME_CAPACITY] = {};
  unsigned char m_timeLength;
  unsigned char m_edited = 0;  // a bit per column that an edit has set
  const QString* m_kind;
  const QString* m_description;
};

int KindIndex(EventKind kind) { return kind == EventKind::DEVICE_ERROR ? 1 : 0; }

}  // namespace

QtEventList::QtEventList(QTreeWidget* list) : m_list(list), m_listAlive(list) { m_sinceFlush.start(); }

QtEventList::~QtEventList() {
  if (m_listAlive) m_listAlive->clear();
}

void QtEventList::OnEvent(const EventRecord& record) {
  if (QThread::currentThread() == m_list->thread()) {
    Flush();  // the rows received before this one first
    ShowRows({record});
    return;
  }
  std::lock_guard<std::mutex> lock(m_lock);
  m_pending.push_back(record);
  if (m_flushRequested) return;
  m_flushRequested = true;
  QMetaObject::invokeMethod(
      &m_context, [this] { ScheduleFlush(); }, Qt::QueuedConnection);
}

void QtEventList::ScheduleFlush() {
  const qint64 waited = m_sinceFlush.elapsed();
  if (waited >= m_flushPeriodMs) {
    Flush();
    return;
  }
  QTimer::singleShot(m_flushPeriodMs - static_cast<int>(waited), &m_context, [this] { Flush(); });
}

void QtEventList::Flush() {
  std::vector<EventRecord> records;
  {
    std::lock_guard<std::mutex> lock(m_lock);
    m_flushRequested = false;
    records.swap(m_pending);
  }
  m_sinceFlush.restart();
  if (records.empty()) return;
  ShowRows(records);
  const auto cost = static_cast<int>(m_sinceFlush.elapsed()) * FLUSH_COST_FACTOR;
  m_flushPeriodMs = std::clamp(cost, FLUSH_PERIOD_MS, FLUSH_PERIOD_MAX_MS);
}

void QtEventList::Clear() {
  {
    std::lock_guard<std::mutex> lock(m_lock);
    m_pending.clear();
  }
  m_list->clear();
}

const QString& QtEventList::KindText(const EventRecord& record) {
  QString& text = m_kindTexts[KindIndex(record.kind)];
  if (text.isEmpty()) text = QString::fromStdWString(EventRowTextsOf(record).kind);
  return text;
}

const QString& QtEventList::DescriptionText(const EventRecord& record) {
  QString& text = m_descriptionTexts[KindIndex(record.kind)][record.code];
  if (text.isEmpty()) text = QString::fromStdWString(EventRowTextsOf(record).description);
  return text;
}

void QtEventList::ShowRows(const std::vector<EventRecord>& records) {
  QList<QTreeWidgetItem*> items;
  items.reserve(static_cast<qsizetype>(records.size()));
  for (const EventRecord& record : records) {
    const std::wstring time = FormatEventTime(record.time);
    if (EventRowItem::Holds(time)) {
      items.append(new EventRowItem(time, &KindText(record), &DescriptionText(record)));
    } else {
      items.append(
          new QTreeWidgetItem(QStringList{QString::fromStdWString(time), KindText(record), DescriptionText(record)}));
    }
  }
  m_list->addTopLevelItems(items);
  // The scroll range must already count the rows just added; then one step per row, taken
  // as one move (the same place as a step per row, one repaint).
  m_list->doItemsLayout();
  QScrollBar* bar = m_list->verticalScrollBar();
  const qint64 target = static_cast<qint64>(bar->value()) + static_cast<qint64>(records.size()) * bar->singleStep();
  bar->setValue(static_cast<int>(std::min<qint64>(target, bar->maximum())));
}
