// Pictures of the three secondary windows with content, for a look at their layout. Written
// only when VESK_SCREENSHOT_DIR names a folder (scripts/screenshot.sh sets it).
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPixmap>
#include <QTableView>
#include <QTreeWidget>

#include "resources/resource_ids.h"
#include "sim_window_fixture.h"
#include "windows/vesk_addons_dlg.h"
#include "windows/vesk_info_table_dlg.h"
#include "windows/vesk_monitor.h"

namespace {

// Every test is skipped unless VESK_SCREENSHOT_DIR is set. Pictures go into that folder, under
// names that match those of the standalone screenshot program.
class SecondaryWindowScreenshots : public SimWindowTest {
 protected:
  void SetUp() override {
    const QByteArray folder = qgetenv("VESK_SCREENSHOT_DIR");
    // GTEST_SKIP in `SetUp` skips the test body, so no simulator is started.
    if (folder.isEmpty()) GTEST_SKIP() << "VESK_SCREENSHOT_DIR not set";
    m_folder = QString::fromLocal8Bit(folder);
  }
  void Save(QWidget& window, const char* name) {
    const QString path = m_folder + "/" + name;
    // With no format given, Qt picks it from the ".png" suffix. A failed write fails the test and
    // names the path.
    ASSERT_TRUE(window.grab().save(path)) << path.toStdString();
  }
  QString m_folder;
};

TEST_F(SecondaryWindowScreenshots, NetworkWindowAfterARead) {
  // In router mode, two bridge serial numbers are typed in before the read, so the picture shows a
  // filled network window.
  StartWith({"--mode", "router"});
  Click(Main(), IDC_ADDONS);
  veskAddonsDlg& addons = *Main().m_addons;
  addons.ItemAs<QLineEdit>(IDC_BRIDGE_SN1)->setText("100000001");
  addons.ItemAs<QLineEdit>(IDC_BRIDGE_SN2)->setText("200000003");
  Click(addons, IDC_NET_READ);
  ASSERT_TRUE(WaitFor([&] { return Status() == "чтение параметров завершено" && IsEnabled(addons, IDC_NET_READ); }));
  Save(addons, "network_window.png");
}

TEST_F(SecondaryWindowScreenshots, ModemTableWindowAfterRefresh) {
  StartWith({"--routers", "12"});
  Click(Main(), IDC_INFO_TABLE);
  veskInfoTableDlg& table = *Main().m_infoTable;
  Click(table, IDC_TABLE_REFRESH);
  ASSERT_TRUE(
      WaitFor([&] { return Main().m_session->m_readerIdle == 1 && table.m_routerList->topLevelItemCount() == 12; }));
  table.m_routerList->topLevelItem(2)->setSelected(true);
  Save(table, "modem_table_window.png");
}

TEST_F(SecondaryWindowScreenshots, MonitorWindowWithEvents) {
  // One event comes every 100 ms; the four given events set what the rows show.
  StartWith({"--event-every-ms", "100", "--event", "start:16", "--event", "error:8", "--event", "start:3", "--event",
             "error:128"});
  Click(Main(), IDC_MONITOR);
  veskMonitor& monitor = *Main().m_monitor;
  Click(monitor, IDC_MONITOR_START);
  // Six rows, the last one complete (a row gets its other columns right after insertion).
  const QAbstractItemView* list = monitor.m_eventList;
  ASSERT_TRUE(WaitFor([&] {
    const int count = RowCount(list);
    return count >= 6 && !CellText(list, count - 1, 2).isEmpty();
  }));
  Save(monitor, "monitor_window.png");
  // Monitoring is stopped after the picture, before the fixture tears the windows down.
  Click(monitor, IDC_MONITOR_STOP);
}

}  // namespace
