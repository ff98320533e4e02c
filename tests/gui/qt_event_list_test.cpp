// The monitor's event list as the listener uses it: from a worker thread, with an index past
// the end, with rows gone meanwhile, and the one-line scrolling.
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
  void AddRow(int n) {
    const int index = m_rows.InsertItem(m_rows.Count(), L"row " + std::to_wstring(n));
    m_rows.SetItemText(index, 1, L"Start");
    m_rows.ScrollOneLine();
  }
  QTreeWidget m_list;
  QtEventList m_rows;
};

TEST_F(QtEventListTest, RowsFromAWorkerThreadArriveInOrder) {
  OnWorker([&] {
    for (int n = 0; n < 5; ++n) AddRow(n);
  });
  ASSERT_EQ(m_list.topLevelItemCount(), 5);
  for (int n = 0; n < 5; ++n) {
    EXPECT_EQ(m_list.topLevelItem(n)->text(0), QString("row %1").arg(n));
    EXPECT_EQ(m_list.topLevelItem(n)->text(1), "Start");
  }
}

TEST_F(QtEventListTest, AnIndexPastTheEndAppendsAndAGoneRowIsIgnored) {
  EXPECT_EQ(m_rows.InsertItem(0, L"a"), 0);
  EXPECT_EQ(m_rows.InsertItem(7, L"b"), 1);
  EXPECT_EQ(m_list.topLevelItem(1)->text(0), "b");
  m_list.clear();
  m_rows.SetItemText(1, 2, L"lost");
  EXPECT_EQ(m_rows.Count(), 0);
  EXPECT_EQ(m_rows.InsertItem(1, L"c"), 0);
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
