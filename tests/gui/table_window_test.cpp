// The modem table window against vesksim: reading the router table (whole, in fragments, with
// a fragment missing), clearing it, excluding a router, handing a router to the bridge.
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>

#include "resources/resource_ids.h"
#include "serial/serial_port.h"
#include "sim_window_fixture.h"
#include "windows/list_columns.h"
#include "windows/vesk_addons_dlg.h"
#include "windows/vesk_info_table_dlg.h"

namespace {

using Row = std::vector<QString>;

// The status text after a successful table command.
constexpr const char* READ_DONE = "чтение параметров завершено";

class TableWindowTest : public SimWindowTest {
 protected:
  veskInfoTableDlg& Table() { return *Main().m_infoTable; }
  QTreeWidget* List() { return Table().m_routerList; }
  // Opens the table window from the main window and checks that it is shown.
  void ShowTable() {
    Click(Main(), IDC_INFO_TABLE);
    ASSERT_TRUE(Table().isVisible());
  }
  // All five controls must be enabled again; one disabled control means the worker has not handed
  // them back yet.
  bool TableControlsEnabled() {
    for (int id : {IDC_TABLE_REFRESH, IDC_TABLE_EXCLUDE, IDC_TABLE_BRIDGE, IDC_TABLE_CLEAR, IDC_ROUTER_LIST})
      if (!IsEnabled(Table(), id)) return false;
    return true;
  }
  // Presses a button of the worker and waits until the worker is done.
  void RunCommand(int id) {
    Click(Table(), id);
    // Up to 10 s. Reader idle alone is not enough, since the controls come back as a separate
    // step.
    ASSERT_TRUE(WaitFor([&] { return Main().m_session->m_readerIdle == 1 && TableControlsEnabled(); }, 10000));
  }
  void Refresh(size_t expectedRows) {
    RunCommand(IDC_TABLE_REFRESH);
    ASSERT_EQ(Status(), READ_DONE);
    ASSERT_EQ(static_cast<size_t>(List()->topLevelItemCount()), expectedRows);
  }
  // The selection is cleared first, so only the given rows end up selected.
  void Select(std::initializer_list<int> rows) {
    List()->clearSelection();
    for (int r : rows) List()->topLevelItem(r)->setSelected(true);
  }
};

TEST_F(TableWindowTest, ColumnsHaveTheirHeadingsAndWidths) {
  // No modem is needed; the widths are compared after scaling by the window's horizontal base
  // unit.
  StartWithoutModem();
  const char* headings[] = {"Роутер [SN]", "Роутер [DID]", "Родитель [PID]", "MAC", "Статус"};
  const int widths[] = {90, 90, 90, 140, 250};
  ASSERT_EQ(List()->columnCount(), 5);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(List()->headerItem()->text(i), QString::fromUtf8(headings[i]));
    EXPECT_EQ(List()->columnWidth(i), ScaledColumnWidth(widths[i], Table().BaseUnitX()));
  }
  EXPECT_EQ(List()->selectionMode(), QAbstractItemView::ExtendedSelection);
}

TEST_F(TableWindowTest, RefreshWithThreeRouters) {
  StartWith({"--routers", "3"});
  ShowTable();
  Refresh(3);
  const auto rows = Rows(List());
  // Router N has serial 20000000N, DID N as four hex digits, parent 0000, and a MAC that ends in
  // N. Each row has its own status text.
  EXPECT_EQ(rows[0],
            Row({"200000001", "0001", "0000", "00:1b:c5:0c:61:00:00:01", "общий сброс (не детализированная причина)"}));
  EXPECT_EQ(rows[1], Row({"200000002", "0002", "0000", "00:1b:c5:0c:61:00:00:02",
                          "перезапуск при дистанционном принудительном сбросе"}));
  EXPECT_EQ(rows[2], Row({"200000003", "0003", "0000", "00:1b:c5:0c:61:00:00:03",
                          "перезапуск при дистанционном изменении конфигурации"}));
  // The port is closed right after the command.
  EXPECT_FALSE(Main().m_session->HasPort());
  // The whole three-row table came from one request.
  EXPECT_EQ(Received(), std::vector<std::string>({"3C 85 00 85 3E"}));
}

TEST_F(TableWindowTest, RefreshWithTwentyFiveRoutersInThreeFragments) {
  StartWith({"--routers", "25"});
  ShowTable();
  Refresh(25);
  const auto rows = Rows(List());
  // Row 10 is router 11: DID 000b is 11 in hex, and its parent is 0001.
  EXPECT_EQ(rows[10], Row({"200000011", "000b", "0001", "00:1b:c5:0c:61:00:00:0b",
                           "перезапуск при дистанционном изменении конфигурации"}));
  EXPECT_EQ(rows[24][0], "200000025");
  // DID 0019 is 25 in hex.
  EXPECT_EQ(rows[24][1], "0019");
  EXPECT_EQ(rows[24][2], "0005");
}

TEST_F(TableWindowTest, RefreshWithTheSecondFragmentMissingShowsTheFirstTenAndTheFailure) {
  // Twenty routers with the second fragment dropped: the rows read before the failure stay, ten of
  // them, the last being router 10.
  StartWith({"--routers", "20", "--drop-fragment", "2"});
  ShowTable();
  RunCommand(IDC_TABLE_REFRESH);
  EXPECT_EQ(Status(), "ошибка чтения: нет ответа на команду INFO TABLE");
  ASSERT_EQ(List()->topLevelItemCount(), 10);
  EXPECT_EQ(List()->topLevelItem(9)->text(0), "200000010");
}

TEST_F(TableWindowTest, RefreshOfAnEmptyTableEmptiesTheList) {
  StartWith({"--routers", "3"});
  ShowTable();
  Refresh(3);
  // After a clear, a refresh finds no routers and empties the list.
  RunCommand(IDC_TABLE_CLEAR);
  Refresh(0);
}

TEST_F(TableWindowTest, ClearKeepsTheRowsOnScreen) {
  StartWith({"--routers", "3"});
  ShowTable();
  Refresh(3);
  const auto before = Rows(List());
  RunCommand(IDC_TABLE_CLEAR);
  EXPECT_EQ(Status(), "таблица очищена");
  EXPECT_EQ(Rows(List()), before);
  // The clear request differs from the refresh request "3C 85 00 85 3E".
  EXPECT_EQ(Received().back(), "3C 85 01 01 85 3E");
}

TEST_F(TableWindowTest, ExcludeActsOnTheLastSelectedRowAndRemovesItOnSuccess) {
  StartWith({"--routers", "3"});
  ShowTable();
  Refresh(3);
  // With rows 0 and 2 selected, the last row, 200000003, is the one acted on and removed.
  Select({0, 2});
  RunCommand(IDC_TABLE_EXCLUDE);
  EXPECT_EQ(Status(), "указание исключить модем обработано, модем исключен");
  EXPECT_EQ(Table().m_selectedSerial, L"200000003");
  ASSERT_EQ(List()->topLevelItemCount(), 2);
  EXPECT_EQ(List()->topLevelItem(0)->text(0), "200000001");
  EXPECT_EQ(List()->topLevelItem(1)->text(0), "200000002");
  // The LEAVE NET request names the router of the last selected row.
  const std::string leave = Received().back();
  // The LEAVE NET request must start with this prefix and hold the byte sequence checked below.
  EXPECT_EQ(leave.substr(0, 9), "3C 8A 0A ");
  EXPECT_NE(leave.find("32 30 30 30 30 30 30 30 33"), std::string::npos) << leave;
}

TEST_F(TableWindowTest, ExcludeRefusedForAnUnknownRouterKeepsTheRow) {
  // The simulator answers the exclude request with result 0x80, and the status says it was
  // refused.
  StartWith({"--routers", "3", "--leave-result", "0x80"});
  ShowTable();
  Refresh(3);
  Select({1});
  RunCommand(IDC_TABLE_EXCLUDE);
  EXPECT_EQ(Status(), "указание исключить модем не принято, роутер не найден в таблице");
  EXPECT_EQ(List()->topLevelItemCount(), 3);
}

TEST_F(TableWindowTest, BridgeHandsTheLastSelectedRouterToTheNetworkWindow) {
  StartWith({"--routers", "3"});
  ShowTable();
  Refresh(3);
  // The count is taken before the click, so that bridging can be shown to send no request.
  const size_t sent = Received().size();
  Select({0, 1});
  Click(Table(), IDC_TABLE_BRIDGE);
  EXPECT_EQ(Main().m_addons->ItemAs<QLineEdit>(IDC_BRIDGE_SN2)->text(), "200000002");
  EXPECT_FALSE(Table().isVisible());
  EXPECT_TRUE(Main().m_addons->isVisible());
  // The flags follow the windows: the table is hidden and the network window shown.
  EXPECT_EQ(Main().m_tableShown, 0);
  EXPECT_EQ(Main().m_addonsShown, 1);
  EXPECT_EQ(Received().size(), sent);
  EXPECT_EQ(List()->topLevelItemCount(), 3);
}

TEST_F(TableWindowTest, ExcludeAndBridgeWithoutSelectionDoNothing) {
  StartWith({"--routers", "3"});
  ShowTable();
  Refresh(3);
  const size_t sent = Received().size();
  List()->clearSelection();
  // A field value that must survive the clicks below.
  Main().m_addons->ItemAs<QLineEdit>(IDC_BRIDGE_SN2)->setText("kept");
  Click(Table(), IDC_TABLE_EXCLUDE);
  Click(Table(), IDC_TABLE_BRIDGE);
  EXPECT_EQ(Main().m_session->m_readerIdle, 1);
  EXPECT_EQ(Status(), READ_DONE);
  EXPECT_TRUE(Table().isVisible());
  EXPECT_EQ(Main().m_tableShown, 1);
  EXPECT_EQ(Main().m_addons->ItemAs<QLineEdit>(IDC_BRIDGE_SN2)->text(), "kept");
  EXPECT_EQ(Received().size(), sent);
  EXPECT_EQ(List()->topLevelItemCount(), 3);
}

TEST_F(TableWindowTest, EnterAndEscapeDoNothingAndClosingKeepsTheRowsAndTheFlag) {
  StartWith({"--routers", "3"});
  ShowTable();
  Refresh(3);
  const size_t sent = Received().size();
  // Return, Enter and Escape on three controls, then Escape on the window: none of them starts a
  // command or closes the window.
  for (int id : {IDC_ROUTER_LIST, IDC_TABLE_REFRESH, IDC_TABLE_CLEAR})
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) QTest::keyClick(Table().Item(id), key);
  QTest::keyClick(&Table(), Qt::Key_Escape);
  EXPECT_TRUE(Table().isVisible());
  EXPECT_EQ(Main().m_session->m_readerIdle, 1);
  EXPECT_EQ(Received().size(), sent);
  Table().close();
  EXPECT_FALSE(Table().isVisible());
  // Closing keeps the "shown" flag at 1 and keeps the rows.
  EXPECT_EQ(Main().m_tableShown, 1);
  EXPECT_EQ(List()->topLevelItemCount(), 3);
}

TEST_F(TableWindowTest, TheListGrowsWithTheWindowAndTheStatusColumnTakesTheWidth) {
  StartWith({"--routers", "3"});
  ShowTable();
  Refresh(3);
  const QSize templateSize = Table().size();
  // The size from the template is also the minimum size.
  EXPECT_EQ(Table().minimumSize(), templateSize);
  const QRect list = List()->geometry();
  const QRect clear = Table().Item(IDC_TABLE_CLEAR)->geometry();
  const QRect bridge = Table().Item(IDC_TABLE_BRIDGE)->geometry();
  const QRect exclude = Table().Item(IDC_TABLE_EXCLUDE)->geometry();
  const QRect refresh = Table().Item(IDC_TABLE_REFRESH)->geometry();
  const int otherColumns =
      List()->columnWidth(0) + List()->columnWidth(1) + List()->columnWidth(2) + List()->columnWidth(3);
  const int status = List()->columnWidth(4);
  EXPECT_GE(otherColumns + status, List()->viewport()->width()) << "the status column fills the list";

  // 300 wider and 120 taller: the list grows by both amounts, Clear moves down only, and the other
  // three buttons move both right and down.
  Table().resize(templateSize + QSize(300, 120));
  ASSERT_EQ(Table().size(), templateSize + QSize(300, 120));
  EXPECT_EQ(List()->geometry(), list.adjusted(0, 0, 300, 120));
  EXPECT_EQ(Table().Item(IDC_TABLE_CLEAR)->geometry(), clear.translated(0, 120));
  EXPECT_EQ(Table().Item(IDC_TABLE_BRIDGE)->geometry(), bridge.translated(300, 120));
  EXPECT_EQ(Table().Item(IDC_TABLE_EXCLUDE)->geometry(), exclude.translated(300, 120));
  EXPECT_EQ(Table().Item(IDC_TABLE_REFRESH)->geometry(), refresh.translated(300, 120));
  // The other columns keep their widths; the status column takes the whole new width.
  ASSERT_TRUE(WaitFor([&] { return List()->columnWidth(4) == status + 300; }, 5000)) << List()->columnWidth(4);
  EXPECT_EQ(List()->columnWidth(0) + List()->columnWidth(1) + List()->columnWidth(2) + List()->columnWidth(3),
            otherColumns);

  // Not below the template's size; back to it, everything where the template put it.
  Table().resize(templateSize - QSize(100, 50));
  EXPECT_EQ(Table().size(), templateSize);
  EXPECT_EQ(List()->geometry(), list);
  EXPECT_EQ(Table().Item(IDC_TABLE_REFRESH)->geometry(), refresh);
}

TEST_F(TableWindowTest, ControlsOfAllWindowsAreDisabledWhileTheWorkerRuns) {
  // The 400 ms delay keeps the worker busy while the controls are checked right after the click.
  StartWith({"--routers", "3", "--delay-ms", "400"});
  ShowTable();
  Click(Table(), IDC_TABLE_REFRESH);
  // The table window, the network window and the main window are all disabled while the worker
  // runs.
  EXPECT_FALSE(IsEnabled(Table(), IDC_ROUTER_LIST));
  EXPECT_FALSE(IsEnabled(*Main().m_addons, IDC_NET_READ));
  EXPECT_FALSE(IsEnabled(Main(), IDC_READ));
  ASSERT_TRUE(WaitFor([&] { return Main().m_session->m_readerIdle == 1 && TableControlsEnabled(); }));
  EXPECT_EQ(Status(), READ_DONE);
  EXPECT_TRUE(IsEnabled(Main(), IDC_READ));
}

}  // namespace
