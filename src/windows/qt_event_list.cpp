#include "windows/qt_event_list.h"

#include <QAbstractItemView>
#include <QMetaObject>
#include <QScrollBar>
#include <QThread>
#include <QTimer>
#include <algorithm>

#include "core/utc_offset.h"
#include "windows/event_table_model.h"

QtEventList::QtEventList(EventTableModel* model, QAbstractItemView* view) : m_model(model), m_view(view) {
  m_sinceFlush.start();
}

QtEventList::~QtEventList() = default;

void QtEventList::SetPort(const std::wstring& port) {
  std::lock_guard<std::mutex> lock(m_lock);
  m_port = port;
}

void QtEventList::OnEvent(const EventRecord& record) {
  if (QThread::currentThread() == m_view->thread()) {
    Flush();  // the rows received before this one first
    std::wstring port;
    {
      std::lock_guard<std::mutex> lock(m_lock);
      port = m_port;
    }
    ShowRows({record}, port);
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
  std::wstring port;
  {
    std::lock_guard<std::mutex> lock(m_lock);
    m_flushRequested = false;
    records.swap(m_pending);
    port = m_port;
  }
  m_sinceFlush.restart();
  if (records.empty()) return;
  ShowRows(records, port);
  const auto cost = static_cast<int>(m_sinceFlush.elapsed()) * FLUSH_COST_FACTOR;
  m_flushPeriodMs = std::clamp(cost, FLUSH_PERIOD_MS, FLUSH_PERIOD_MAX_MS);
}

void QtEventList::Clear() {
  {
    std::lock_guard<std::mutex> lock(m_lock);
    m_pending.clear();
  }
  m_model->Clear();
}

void QtEventList::ShowRows(const std::vector<EventRecord>& records, const std::wstring& port) {
  QScrollBar* bar = m_view->verticalScrollBar();
  const int before = bar->value();
  const int dropped = m_model->Append(records, LocalUtcOffsetMinutes(), port);
  // The scroll range must already count the rows just added; then one step per row, taken
  // as one move (the same place as a step per row, one repaint). Rows dropped at the top of
  // a full log take the place of as many steps.
  m_view->doItemsLayout();
  const qint64 steps = static_cast<qint64>(records.size()) - dropped;
  const qint64 target = static_cast<qint64>(before) + steps * bar->singleStep();
  bar->setValue(static_cast<int>(std::clamp<qint64>(target, bar->minimum(), bar->maximum())));
}
