// The monitor's event list as the listener's sink: rows from a worker thread with their texts,
// at the end of the list, and the one-line scrolling.
#include <gtest/gtest.h>

#include <QScrollBar>
#include <QTreeWidget>
#include <atomic>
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
  QTreeWidget m_list;
  QtEventList m_rows;
};

TEST_F(QtEventListTest, RowsFromAWorkerThreadArriveInOrderWithTheirThreeTexts) {
  OnWorker([&] {
    for (int n = 0; n < 5; ++n) AddRow(n);
    m_rows.OnEvent({{2013, 11, 2, 8, 30, 0, 7}, EventKind::DEVICE_ERROR, 0x02});
  });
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
  for (const Case& c : cases) EXPECT_EQ(ScaledColumnWidth(c.width, c.baseUnitX), c.expected) << c.width << "/" << c.baseUnitX;
}

}  // namespace
