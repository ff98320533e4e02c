// The monitor's event list as the listener's sink: rows from a worker thread with their texts
// (queued without waiting for the UI thread, shown in order in batches), at the end of the list,
// emptied while rows wait, and the one-line scrolling.
#include <gtest/gtest.h>

#include <QScrollBar>
#include <QTreeWidget>
#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include "gui_test_support.h"
#include "windows/list_columns.h"
#include "windows/qt_event_list.h"

namespace {

class QtEventListTest : public ::testing::Test {
 protected:
  QtEventListTest() : m_rows(&m_list) {
    m_list.setColumnCount(3);
    m_list.setRootIsDecorated(false);
    m_list.setUniformRowHeights(true);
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
    ASSERT_EQ(m_list.topLevelItemCount(), count);
    for (int i = 0; i < count; ++i) {
      const QTreeWidgetItem* item = m_list.topLevelItem(i);
      ASSERT_EQ(item->text(0), TimeOf((first + i) % 1000)) << i;
      ASSERT_EQ(item->text(1), "Start") << i;
      ASSERT_EQ(item->text(2), QString::fromStdWString(L"перезапуск при контроле сетевой активности")) << i;
    }
  }
  QTreeWidget m_list;
  QtEventList m_rows;
};

TEST_F(QtEventListTest, RowsFromAWorkerThreadArriveInOrderWithTheirThreeTexts) {
  OnWorker([&] {
    for (int n = 0; n < 5; ++n) AddRow(n);
    m_rows.OnEvent({{2013, 11, 2, 8, 30, 0, 7}, EventKind::DEVICE_ERROR, 0x02});
  });
  m_rows.Flush();  // as the monitor window does once its worker has ended
  ASSERT_EQ(m_list.topLevelItemCount(), 6);
  for (int n = 0; n < 5; ++n) {
    EXPECT_EQ(m_list.topLevelItem(n)->text(0), TimeOf(n));
    EXPECT_EQ(m_list.topLevelItem(n)->text(1), "Start");
    EXPECT_EQ(m_list.topLevelItem(n)->text(2), QString::fromStdWString(L"перезапуск при контроле сетевой активности"));
  }
  EXPECT_EQ(m_list.topLevelItem(5)->text(0), "02-11-13 08.30.00.0007");
  EXPECT_EQ(m_list.topLevelItem(5)->text(1), "Error");
  EXPECT_EQ(m_list.topLevelItem(5)->text(2), QString::fromStdWString(L"нет асинхронной реакции от PIM"));
}

TEST_F(QtEventListTest, ARowGoesAtTheEndAndLeavesTheOthersAsTheyWere) {
  auto* old = new QTreeWidgetItem(QStringList{"old", "Start", "old text"});
  m_list.addTopLevelItem(old);
  AddRow(1);
  ASSERT_EQ(m_list.topLevelItemCount(), 2);
  EXPECT_EQ(m_list.topLevelItem(0), old);
  EXPECT_EQ(old->text(0), "old");
  EXPECT_EQ(old->text(2), "old text");
  EXPECT_EQ(m_list.topLevelItem(1)->text(0), TimeOf(1));
  // An emptied list ("Очистить") takes the next row as its first.
  m_list.clear();
  AddRow(2);
  ASSERT_EQ(m_list.topLevelItemCount(), 1);
  EXPECT_EQ(m_list.topLevelItem(0)->text(0), TimeOf(2));
  EXPECT_EQ(m_list.topLevelItem(0)->text(1), "Start");
}

TEST_F(QtEventListTest, AWorkerNeverWaitsForTheUiThreadAndTheFlushShowsEveryRowInOrder) {
  ASSERT_TRUE(AddRowsWithoutTheUiThread(0, 3000));
  EXPECT_EQ(m_list.topLevelItemCount(), 0);
  m_rows.Flush();
  ExpectRows(0, 3000);
  // The next rows go on from there, after the ones shown.
  ASSERT_TRUE(AddRowsWithoutTheUiThread(3000, 2));
  m_rows.Flush();
  EXPECT_EQ(m_list.topLevelItemCount(), 3002);
  EXPECT_EQ(m_list.topLevelItem(3001)->text(0), TimeOf(1));
}

TEST_F(QtEventListTest, RowsAppearWhileTheWorkerRunsWithoutAFlushOfTheOwner) {
  std::atomic<bool> go{true};
  std::thread worker([&] {
    for (int n = 0; n < 200 && go; ++n) AddRow(n);
  });
  const bool shown = WaitFor([&] { return m_list.topLevelItemCount() == 200; }, 60000);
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
  EXPECT_EQ(m_list.topLevelItemCount(), 0);
  ASSERT_TRUE(AddRowsWithoutTheUiThread(7, 2));
  m_rows.Flush();
  ExpectRows(7, 2);
}

TEST_F(QtEventListTest, AShownRowCanStillBeEditedColumnByColumn) {
  AddRow(1);
  AddRow(2);
  m_list.topLevelItem(1)->setText(2, "changed");
  EXPECT_EQ(m_list.topLevelItem(1)->text(2), "changed");
  EXPECT_EQ(m_list.topLevelItem(1)->text(0), TimeOf(2));
  EXPECT_EQ(m_list.topLevelItem(1)->text(1), "Start");
  EXPECT_EQ(m_list.topLevelItem(0)->text(2), QString::fromStdWString(L"перезапуск при контроле сетевой активности"));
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
