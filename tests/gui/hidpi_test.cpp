// The windows on a HiDPI screen: this test runs at QT_SCALE_FACTOR 1.5 and 2 as well (see
// tests/gui/CMakeLists.txt), where every window, laid out in dialog units of its font, still fits
// a 1920 × 1080 screen with its frame and title bar.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGuiApplication>
#include <QLabel>
#include <QWidget>

#include "app/about_dlg.h"
#include "app/veskconfig_dlg.h"
#include "gui_test_support.h"
#include "windows/vesk_addons_dlg.h"
#include "windows/vesk_info_table_dlg.h"
#include "windows/vesk_monitor.h"
#include "resources/resource_ids.h"

namespace {

// Room for a window manager's frame and title bar, pixels at scale 1.
constexpr int FRAME_WIDTH = 16;
constexpr int TITLE_BAR_HEIGHT = 40;
constexpr int SCREEN_WIDTH = 1920;
constexpr int SCREEN_HEIGHT = 1080;

TEST(HiDpi, EveryWindowFitsAFullHdScreen) {
  TempConfigHome home;
  CveskConfigDlg dlg;
  const double scale = qEnvironmentVariable("QT_SCALE_FACTOR", "1").toDouble();
  EXPECT_DOUBLE_EQ(qApp->devicePixelRatio(), scale);
  const QWidget* windows[] = {&dlg, dlg.m_addons, dlg.m_infoTable, dlg.m_monitor};
  for (const QWidget* window : windows) {
    SCOPED_TRACE(window->windowTitle().toStdString());
    EXPECT_LE((window->width() + FRAME_WIDTH) * scale, SCREEN_WIDTH);
    EXPECT_LE((window->height() + TITLE_BAR_HEIGHT) * scale, SCREEN_HEIGHT);
  }
}

// Every label and check box shows its text whole at this platform's font and scale: a text
// wider than its template rectangle has grown into the room beside it.
TEST(HiDpi, EveryTextIsWhole) {
  TempConfigHome home;
  CveskConfigDlg dlg;
  CAboutDlg about;
  QWidget* windows[] = {&dlg, dlg.m_addons, dlg.m_infoTable, dlg.m_monitor, &about};
  for (QWidget* window : windows) {
    SCOPED_TRACE(window->windowTitle().toStdString());
    for (QLabel* l : window->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
      if (window == &dlg && l->objectName() == QString::number(IDC_STATUS))
        continue;  // the status line, elided by design
      EXPECT_LE(l->fontMetrics().horizontalAdvance(l->text()), l->width()) << l->text().toStdString();
      EXPECT_TRUE(window->rect().contains(l->geometry())) << l->text().toStdString();
    }
    for (QCheckBox* box : window->findChildren<QCheckBox*>(Qt::FindDirectChildrenOnly)) {
      EXPECT_LE(box->sizeHint().width(), box->width()) << box->text().toStdString();
      EXPECT_TRUE(window->rect().contains(box->geometry())) << box->text().toStdString();
    }
  }
}

}  // namespace
