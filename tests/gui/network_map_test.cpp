// The network map window against vesksim: opened from the modem table window's context menu
// after a read, a node for every row, following the table when it is read again or a router is
// excluded, selecting a node selects its row, zoom, fit and the saved pictures.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QGraphicsEllipseItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QImage>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QWheelEvent>
#include <filesystem>
#include <sys/stat.h>

#include "netmap/svg_writer.h"
#include "resources/resource_ids.h"
#include "sim_window_fixture.h"
#include "temp_folder.h"
#include "windows/vesk_info_table_dlg.h"
#include "windows/vesk_network_map.h"

namespace {

// The status text that ends a successful table read.
constexpr const char* READ_DONE = "чтение параметров завершено";

// Adds to SimWindowTest the table window that opens the map, its router list and helpers to run
// table commands and to match the map's nodes against the rows.
class NetworkMapTest : public SimWindowTest {
 protected:
  veskInfoTableDlg& Table() { return *Main().m_infoTable; }
  QTreeWidget* List() { return Table().m_routerList; }
  void ShowTable() {
    Click(Main(), IDC_INFO_TABLE);
    ASSERT_TRUE(Table().isVisible());
  }
  // Waits up to 10 s for both conditions: the reading worker has ended and the table has its
  // Refresh button enabled again.
  void RunCommand(int id) {
    Click(Table(), id);
    ASSERT_TRUE(WaitFor(
        [&] { return Main().m_session->m_readerIdle == 1 && Table().Item(IDC_TABLE_REFRESH)->isEnabled(); }, 10000));
  }
  void Refresh(int expectedRows) {
    RunCommand(IDC_TABLE_REFRESH);
    ASSERT_EQ(Status(), READ_DONE);
    ASSERT_EQ(List()->topLevelItemCount(), expectedRows);
  }
  // A right click on the router list; the context menu's first item is chosen.
  veskNetworkMap* OpenMapFromContextMenu() {
    QString firstItem;
    // Queued before the right click: once the menu is open, it records the first action's text,
    // closes the menu and then triggers the action, so the test never waits on a menu left open.
    QTimer::singleShot(0, [&] {
      WaitFor([] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr; });
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      // If no popup appears, firstItem stays empty and the check below fails.
      if (!menu) return;
      QAction* first = menu->actions().value(0);
      firstItem = first ? first->text() : QString();
      menu->close();
      if (first) first->trigger();
    });
    QWidget* viewport = List()->viewport();
    const QPoint at(20, 20);
    QContextMenuEvent click(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
    QApplication::sendEvent(viewport, &click);
    EXPECT_EQ(firstItem, QString("Карта сети…"));
    // The map is looked up as a child of the table window.
    auto* map = Table().findChild<veskNetworkMap*>();
    EXPECT_NE(map, nullptr);
    if (map) {
      EXPECT_TRUE(map->isVisible());
    }
    return map;
  }
  // Every row of the list has its node: key = address, tooltip = serial, address, status.
  void ExpectNodeForEveryRow(const veskNetworkMap& map) {
    const int rows = List()->topLevelItemCount();
    // One node more than there are rows: index 0 is the coordinator with key "0000", and NodeOfRow
    // maps each row to its index in NodeItems.
    ASSERT_EQ(map.NodeItems().size(), static_cast<size_t>(rows) + 1);
    ASSERT_EQ(map.NodeOfRow().size(), static_cast<size_t>(rows));
    EXPECT_EQ(map.NodeItems()[0]->data(veskNetworkMap::KEY_DATA).toString(), "0000");
    for (int r = 0; r < rows; ++r) {
      const QTreeWidgetItem* row = List()->topLevelItem(r);
      const QGraphicsEllipseItem* node = map.NodeItems()[static_cast<size_t>(map.NodeOfRow()[static_cast<size_t>(r)])];
      EXPECT_EQ(node->data(veskNetworkMap::ROW_DATA).toInt(), r);
      EXPECT_EQ(node->data(veskNetworkMap::KEY_DATA).toString(), row->text(1));
      EXPECT_EQ(node->toolTip(), row->text(0) + "\n" + row->text(1) + "\n" + row->text(4));
      EXPECT_EQ(node->scene(), map.Scene());
    }
  }
  // Centre of an item in view coordinates, where a mouse click on it must land.
  QPoint OnView(const veskNetworkMap& map, const QGraphicsItem* item) {
    return map.View()->mapFromScene(item->sceneBoundingRect().center());
  }
};

TEST_F(NetworkMapTest, OpensFromTheContextMenuAfterAReadWithANodeForEveryRow) {
  StartWith({"--routers", "25"});
  ShowTable();
  Refresh(25);
  veskNetworkMap* map = OpenMapFromContextMenu();
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(map->windowTitle(), "Карта сети");
  ExpectNodeForEveryRow(*map);
  // Routers 11 to 25 hang under routers 1 to 10; row 4 restarted for lack of an answer from
  // the coordinator (an error), row 1 by a remote reset, row 0 on an ordinary start.
  const auto node = [&](int row) {
    return map->NodeItems()[static_cast<size_t>(map->NodeOfRow()[static_cast<size_t>(row)])];
  };
  EXPECT_EQ(node(0)->brush().color().name(), "#8fd18f");
  EXPECT_EQ(node(1)->brush().color().name(), "#f5c96b");
  EXPECT_EQ(node(4)->brush().color().name(), "#f08080");
  // Smaller y is higher up: the coordinator is above row 0, and row 0 is above row 10 hanging
  // under it.
  EXPECT_LT(node(0)->sceneBoundingRect().center().y(), node(10)->sceneBoundingRect().center().y());
  EXPECT_LT(map->NodeItems()[0]->sceneBoundingRect().center().y(), node(0)->sceneBoundingRect().center().y());
}

TEST_F(NetworkMapTest, FollowsARefreshAndAnExclusion) {
  StartWith({"--routers", "3"});
  ShowTable();
  Refresh(3);
  veskNetworkMap* map = OpenMapFromContextMenu();
  ASSERT_NE(map, nullptr);
  ExpectNodeForEveryRow(*map);

  List()->clearSelection();
  List()->topLevelItem(1)->setSelected(true);
  RunCommand(IDC_TABLE_EXCLUDE);
  ASSERT_EQ(List()->topLevelItemCount(), 2);
  ExpectNodeForEveryRow(*map);
  for (const QGraphicsEllipseItem* item : map->NodeItems())
    EXPECT_NE(item->data(veskNetworkMap::KEY_DATA).toString(), "0002");

  // The clear leaves the rows on screen, and so does the map; the next read is empty.
  RunCommand(IDC_TABLE_CLEAR);
  ExpectNodeForEveryRow(*map);
  Refresh(0);
  ExpectNodeForEveryRow(*map);
  // After an empty read only the coordinator's node is left.
  EXPECT_EQ(map->NodeItems().size(), 1u);
}

TEST_F(NetworkMapTest, ClickingANodeSelectsItsRowUnlessACommandRuns) {
  StartWith({"--routers", "25"});
  ShowTable();
  Refresh(25);
  veskNetworkMap* map = OpenMapFromContextMenu();
  ASSERT_NE(map, nullptr);
  List()->topLevelItem(3)->setSelected(true);
  // Row 17's node; clicking it replaces the earlier selection of row 3.
  const QGraphicsEllipseItem* node = map->NodeItems()[static_cast<size_t>(map->NodeOfRow()[17])];
  QTest::mouseClick(map->View()->viewport(), Qt::LeftButton, {}, OnView(*map, node));
  ASSERT_TRUE(node->isSelected());
  ASSERT_EQ(List()->selectionModel()->selectedRows().size(), 1);
  EXPECT_EQ(List()->selectionModel()->selectedRows()[0].row(), 17);
  EXPECT_EQ(Table().LastSelectedRow(), 17);

  // While a command runs the list is disabled: its selection stays.
  List()->setEnabled(false);
  const QGraphicsEllipseItem* other = map->NodeItems()[static_cast<size_t>(map->NodeOfRow()[5])];
  QTest::mouseClick(map->View()->viewport(), Qt::LeftButton, {}, OnView(*map, other));
  ASSERT_TRUE(other->isSelected());
  EXPECT_EQ(Table().LastSelectedRow(), 17);
  List()->setEnabled(true);
}

TEST_F(NetworkMapTest, WheelZoomsAndFitShowsTheWholeTree) {
  StartWith({"--routers", "255"});
  ShowTable();
  Refresh(255);
  veskNetworkMap* map = OpenMapFromContextMenu();
  ASSERT_NE(map, nullptr);
  QGraphicsView* view = map->View();
  const auto wholeTreeShown = [&] {
    const QRectF shown = view->mapToScene(view->viewport()->rect()).boundingRect();
    // A margin of one unit on each side allows for rounding in the view mapping.
    return shown.adjusted(-1, -1, 1, 1).contains(map->Scene()->sceneRect());
  };
  EXPECT_TRUE(wholeTreeShown());
  const double before = view->transform().m11();
  const QPointF centre = view->viewport()->rect().center();
  // 120 is one wheel notch, which zooms by a factor of 1.2.
  QWheelEvent wheel(centre, view->viewport()->mapToGlobal(centre.toPoint()), QPoint(), QPoint(0, 120), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(view->viewport(), &wheel);
  EXPECT_NEAR(view->transform().m11(), before * 1.2, before * 1e-9);
  EXPECT_FALSE(wholeTreeShown());
  QTest::mouseClick(map->findChild<QPushButton*>("mapFit"), Qt::LeftButton);
  // Fit returns to the scale the map opened with.
  EXPECT_NEAR(view->transform().m11(), before, before * 1e-9);
  EXPECT_TRUE(wholeTreeShown());
  EXPECT_EQ(map->findChild<QPushButton*>("mapSave")->text(), "Сохранить изображение…");
}

TEST_F(NetworkMapTest, SavesPngAndSvg) {
  StartWith({"--routers", "12"});
  ShowTable();
  Refresh(12);
  veskNetworkMap* map = OpenMapFromContextMenu();
  ASSERT_NE(map, nullptr);
  TempFolder folder;
  const QString png = QString::fromStdString(folder / "map.png");
  // The upper-case extension is still saved as SVG: its bytes must equal NetworkSvg of the table's
  // shown routers.
  const QString svg = QString::fromStdString(folder / "map.SVG");
  ASSERT_TRUE(map->SaveImage(png));
  ASSERT_TRUE(map->SaveImage(svg));
  const QImage image(png);
  ASSERT_FALSE(image.isNull());
  // The PNG is the scene at one pixel per scene unit.
  EXPECT_EQ(image.size(), map->Scene()->sceneRect().size().toSize());
  // The coordinator's circle is drawn at its place in its colour.
  const QPoint coordinator = map->NodeItems()[0]->sceneBoundingRect().center().toPoint();
  EXPECT_EQ(image.pixelColor(coordinator).name(), "#9ecae1");
  QFile file(svg);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll().toStdString(), NetworkSvg(Table().m_shownRouters));
  // A missing folder fails both formats.
  EXPECT_FALSE(map->SaveImage(QString::fromStdString(folder / "missing/map.png")));
  EXPECT_FALSE(map->SaveImage(QString::fromStdString(folder / "missing/map.svg")));
  // A link is written through and stays a link; a FIFO is refused and stays a FIFO.
  std::filesystem::create_symlink(folder / "map.SVG", folder / "link.svg");
  ASSERT_TRUE(map->SaveImage(QString::fromStdString(folder / "link.svg")));
  EXPECT_TRUE(std::filesystem::is_symlink(folder / "link.svg"));
  ASSERT_EQ(::mkfifo((folder / "fifo.png").c_str(), 0600), 0);
  EXPECT_FALSE(map->SaveImage(QString::fromStdString(folder / "fifo.png")));
  EXPECT_TRUE(std::filesystem::is_fifo(folder / "fifo.png"));
}

}  // namespace
