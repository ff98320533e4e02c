// The monitor's event list as the listener's sink: rows from a worker thread with their texts
// (queued without waiting for the UI thread, shown in order in batches), at the end of the list,
// emptied while rows wait, the one-line scrolling, and the model's limit of rows.
#include <gtest/gtest.h>

#include <QScrollBar>
#include <QHeaderView>
#include <QTableView>
#include <atomic>
#include <chrono>
#include <future>
#include <thread>
#include <vector>

#include "core/utc_offset.h"
#include "gui_test_support.h"
#include "windows/event_table_model.h"
#include "windows/list_columns.h"
#include "windows/qt_event_list.h"

namespace {

constexpr ListColumn COLUMNS[] = {{L"Время", 140}, {L"Cобытиe", 80}, {L"Описание", 330}};

class QtEventListTest : public ::testing::Test {
 protected:
  explicit QtEventListTest(int rowLimit = EventTableModel::ROW_LIMIT)
      : m_model(COLUMNS, rowLimit), m_rows(&m_model, &m_list) {
    m_list.setModel(&m_model);
    m_list.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_list.setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    m_list.resize(400, 120);
    m_list.show();
  }
  // Runs `work` on a worker thread while this thread serves its window changes.
  void OnWorker(const std::function<void()>& work) {
    std::atomic<bool> done{false};
    std::thread worker([&] {
      work();
      done = true;
    });
    const bool finished = WaitFor([&] { return done.load(); });
    worker.join();
    ASSERT_TRUE(finished);
  }
  // A start event received at millisecond n of 14:07:09 on 5 March 2013.
  void AddRow(int n) { m_rows.OnEvent({{2013, 3, 5, 14, 7, 9, n}, EventKind::DEVICE_START, 0x10}); }
  static QString TimeOf(int n) { return QString("05-03-13 14.07.09.%1").arg(n, 4, 10, QChar('0')); }
  // Rows [first, first + count) on a worker while this thread serves nothing at all: true when
  // the worker got through without the UI thread (it is joined either way).
  bool AddRowsWithoutTheUiThread(int first, int count) {
    auto worker = std::async(std::launch::async, [&] {
      for (int n = first; n < first + count; ++n) AddRow(n % 1000);
    });
    const bool alone = worker.wait_for(std::chrono::seconds(60)) == std::future_status::ready;
    if (!alone) WaitFor([&] { return worker.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, 600000);
    return alone;
  }
  void ExpectRows(int first, int count) {
    ASSERT_EQ(Count(), count);
    for (int i = 0; i < count; ++i) {
      ASSERT_EQ(Text(i, 0), TimeOf((first + i) % 1000)) << i;
      ASSERT_EQ(Text(i, 1), "Start") << i;
      ASSERT_EQ(Text(i, 2), QString::fromStdWString(L"перезапуск при контроле сетевой активности")) << i;
    }
  }
  int Count() const { return m_model.rowCount(); }
  QString Text(int row, int column) const { return m_model.data(m_model.index(row, column)).toString(); }
  QTableView m_list;
  EventTableModel m_model;
  QtEventList m_rows;
};

TEST_F(QtEventListTest, RowsFromAWorkerThreadArriveInOrderWithTheirThreeTexts) {
  OnWorker([&] {
    for (int n = 0; n < 5; ++n) AddRow(n);
    m_rows.OnEvent({{2013, 11, 2, 8, 30, 0, 7}, EventKind::DEVICE_ERROR, 0x02});
  });
  m_rows.Flush();  // as the monitor window does once its worker has ended
  ASSERT_EQ(Count(), 6);
  for (int n = 0; n < 5; ++n) {
    EXPECT_EQ(Text(n, 0), TimeOf(n));
    EXPECT_EQ(Text(n, 1), "Start");
    EXPECT_EQ(Text(n, 2), QString::fromStdWString(L"перезапуск при контроле сетевой активности"));
  }
  EXPECT_EQ(Text(5, 0), "02-11-13 08.30.00.0007");
  EXPECT_EQ(Text(5, 1), "Error");
  EXPECT_EQ(Text(5, 2), QString::fromStdWString(L"нет асинхронной реакции от PIM"));
}

TEST_F(QtEventListTest, ARowGoesAtTheEndAndLeavesTheOthersAsTheyWere) {
  m_rows.OnEvent({{2012, 1, 2, 3, 4, 5, 6}, EventKind::DEVICE_ERROR, 0x02});
  AddRow(1);
  ASSERT_EQ(Count(), 2);
  EXPECT_EQ(Text(0, 0), "02-01-12 03.04.05.0006");
  EXPECT_EQ(Text(0, 1), "Error");
  EXPECT_EQ(Text(0, 2), QString::fromStdWString(L"нет асинхронной реакции от PIM"));
  EXPECT_EQ(Text(1, 0), TimeOf(1));
  // An emptied list ("Очистить") takes the next row as its first.
  m_rows.Clear();
  AddRow(2);
  ASSERT_EQ(Count(), 1);
  EXPECT_EQ(Text(0, 0), TimeOf(2));
  EXPECT_EQ(Text(0, 1), "Start");
}

TEST_F(QtEventListTest, AWorkerNeverWaitsForTheUiThreadAndTheFlushShowsEveryRowInOrder) {
  ASSERT_TRUE(AddRowsWithoutTheUiThread(0, 3000));
  EXPECT_EQ(Count(), 0);
  m_rows.Flush();
  ExpectRows(0, 3000);
  // The next rows go on from there, after the ones shown.
  ASSERT_TRUE(AddRowsWithoutTheUiThread(3000, 2));
  m_rows.Flush();
  EXPECT_EQ(Count(), 3002);
  EXPECT_EQ(Text(3001, 0), TimeOf(1));
}

TEST_F(QtEventListTest, RowsAppearWhileTheWorkerRunsWithoutAFlushOfTheOwner) {
  std::atomic<bool> go{true};
  std::thread worker([&] {
    for (int n = 0; n < 200 && go; ++n) AddRow(n);
  });
  const bool shown = WaitFor([&] { return Count() == 200; }, 60000);
  go = false;
  worker.join();
  ASSERT_TRUE(shown);
  ExpectRows(0, 200);
}

TEST_F(QtEventListTest, ClearForgetsTheRowsNotShownYetAndLaterRowsStartTheList) {
  ASSERT_TRUE(AddRowsWithoutTheUiThread(0, 3));
  m_rows.Flush();
  ASSERT_TRUE(AddRowsWithoutTheUiThread(3, 4));
  m_rows.Clear();
  EXPECT_EQ(Count(), 0);
  ASSERT_TRUE(AddRowsWithoutTheUiThread(7, 2));
  m_rows.Flush();
  ExpectRows(7, 2);
}

// The rows are the listener's record: the list shows them and nothing edits them.
TEST_F(QtEventListTest, AShownRowCannotBeEdited) {
  AddRow(1);
  AddRow(2);
  const QModelIndex cell = m_model.index(1, 2);
  EXPECT_FALSE(m_model.flags(cell) & Qt::ItemIsEditable);
  EXPECT_FALSE(m_model.setData(cell, "changed"));
  EXPECT_EQ(Text(1, 2), QString::fromStdWString(L"перезапуск при контроле сетевой активности"));
  EXPECT_EQ(Text(1, 0), TimeOf(2));
  EXPECT_EQ(Text(1, 1), "Start");
  EXPECT_EQ(m_model.headerData(2, Qt::Horizontal).toString(), "Описание");
}

TEST_F(QtEventListTest, EachRowKeepsItsRecordItsPortAndItsOffsetFromUtc) {
  m_rows.SetPort(L"COM3");
  AddRow(1);
  m_rows.SetPort(L"/dev/ttyUSB0");
  OnWorker([&] { m_rows.OnEvent({{2026, 12, 15, 5, 17, 1, 323}, EventKind::DEVICE_ERROR, 8}); });
  m_rows.Flush();
  ASSERT_EQ(Count(), 2);
  EXPECT_EQ(m_model.Port(0), L"COM3");
  EXPECT_EQ(m_model.Port(1), L"/dev/ttyUSB0");
  const EventRecord record = m_model.Record(1);
  EXPECT_EQ(record.kind, EventKind::DEVICE_ERROR);
  EXPECT_EQ(record.code, 8);
  const LocalTime& t = record.time;
  EXPECT_EQ(std::vector<int>({t.year, t.month, t.day, t.hour, t.minute, t.second, t.millisecond}),
            std::vector<int>({2026, 12, 15, 5, 17, 1, 323}));
  EXPECT_EQ(m_model.UtcOffsetMinutes(1), LocalUtcOffsetMinutes());
}

TEST_F(QtEventListTest, ABatchKeepsAListAtItsEndAtItsEndAndMovesAScrolledUpListOneRowPerRow) {
  ASSERT_TRUE(AddRowsWithoutTheUiThread(0, 40));
  m_rows.Flush();
  QScrollBar* bar = m_list.verticalScrollBar();
  ASSERT_GT(bar->maximum(), 0);
  EXPECT_EQ(bar->value(), bar->maximum());
  bar->setValue(0);
  ASSERT_TRUE(AddRowsWithoutTheUiThread(40, 3));
  m_rows.Flush();
  EXPECT_EQ(bar->value(), 3);
}

TEST_F(QtEventListTest, AListAtItsEndKeepsShowingTheNewestRow) {
  for (int n = 0; n < 40; ++n) AddRow(n);
  QScrollBar* bar = m_list.verticalScrollBar();
  ASSERT_GT(bar->maximum(), 0);
  EXPECT_EQ(bar->value(), bar->maximum());
}

TEST_F(QtEventListTest, AListScrolledUpMovesOneRowPerNewRow) {
  for (int n = 0; n < 40; ++n) AddRow(n);
  QScrollBar* bar = m_list.verticalScrollBar();
  bar->setValue(0);
  AddRow(40);
  EXPECT_EQ(bar->value(), 1);
  AddRow(41);
  EXPECT_EQ(bar->value(), 2);
}

}  // namespace

namespace {

// Column widths are pixels of a font whose base unit is 6 pixels wide; other fonts scale them.
TEST(ListColumnsTest, WidthsScaleWithTheHorizontalBaseUnit) {
  struct Case {
    int width, baseUnitX, expected;
  };
  const Case cases[] = {{140, 6, 140}, {90, 6, 90}, {140, 7, 163}, {80, 7, 93}, {330, 8, 440}, {250, 5, 208}};
  for (const Case& c : cases)
    EXPECT_EQ(ScaledColumnWidth(c.width, c.baseUnitX), c.expected) << c.width << "/" << c.baseUnitX;
}

}  // namespace

namespace {

// A log of at most five rows.
class FullEventListTest : public QtEventListTest {
 protected:
  FullEventListTest() : QtEventListTest(5) {}
};

TEST_F(FullEventListTest, ARowBeyondTheLimitDropsTheOldestRow) {
  for (int n = 0; n < 5; ++n) AddRow(n);
  ExpectRows(0, 5);
  AddRow(5);
  ExpectRows(1, 5);
  // A batch from a worker larger than the log keeps its newest rows.
  ASSERT_TRUE(AddRowsWithoutTheUiThread(6, 12));
  m_rows.Flush();
  ExpectRows(13, 5);
  EXPECT_EQ(m_model.RowLimit(), 5);
}

}  // namespace
