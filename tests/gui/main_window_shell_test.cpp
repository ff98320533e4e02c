// The main window's shell: keyboard, close question, About box, secondary windows and the
// control states.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include "app/about_dlg.h"
#include "app/veskconfig_dlg.h"
#include "gui_test_support.h"
#include "modem/modem_info.h"
#include "session/session.h"
#include "windows/vesk_addons_dlg.h"
#include "windows/vesk_info_table_dlg.h"
#include "windows/vesk_monitor.h"
#include "resources/resource_ids.h"

namespace {

// m_home is declared before m_dlg, so the config home is set before the dialog is built and
// removed only after the dialog is destroyed. The dialog's exit hook is replaced with one that
// only records exit codes, so a close answered Yes cannot end the test process. The window is
// shown and activated so that keys and close events reach a live window.
class MainWindowShellTest : public ::testing::Test {
 protected:
  MainWindowShellTest() {
    m_dlg.m_exitProcess = [this](int code) { m_exitCodes.push_back(code); };
    m_dlg.show();
    m_dlg.activateWindow();
  }
  TempConfigHome m_home;
  CveskConfigDlg m_dlg;
  std::vector<int> m_exitCodes;
};

// A fresh window shows "..." in the status line and empty device fields. Reader and writer each
// report idle 1 and run 0, and no port or client exists. The monitor, network and table windows
// exist but stay hidden.
TEST_F(MainWindowShellTest, OpensWithDotsEmptyFieldsAndIdleFlags) {
  EXPECT_EQ(ItemText(m_dlg, IDC_STATUS), QString("..."));
  for (int id : {IDC_SERIAL_NUMBER, IDC_MAC_ADDRESS, IDC_SOFTWARE_VERSION, IDC_HARDWARE_VERSION, IDC_TYPE_DESIGNATION,
                 IDC_DEVICE_MODE, IDC_PAN_ID, IDC_MODEM_TIMEOUT})
    EXPECT_EQ(ItemText(m_dlg, id), QString()) << id;
  EXPECT_EQ(m_dlg.m_session->m_readerRun, 0);
  EXPECT_EQ(m_dlg.m_session->m_readerIdle, 1);
  EXPECT_EQ(m_dlg.m_session->m_writerRun, 0);
  EXPECT_EQ(m_dlg.m_session->m_writerIdle, 1);
  EXPECT_FALSE(m_dlg.m_session->HasPort());
  EXPECT_FALSE(m_dlg.m_session->HasClient());
  EXPECT_EQ(m_dlg.m_session->Info().m_panIdState, 0);
  EXPECT_EQ(m_dlg.m_channelMask, 0u);
  ASSERT_NE(m_dlg.m_monitor, nullptr);
  EXPECT_FALSE(m_dlg.m_monitor->isVisible());
  EXPECT_FALSE(m_dlg.m_addons->isVisible());
  EXPECT_FALSE(m_dlg.m_infoTable->isVisible());
}

// Return, Enter and Escape are sent to a button, an edit, a combo box and the window itself. The
// 20 ms wait lets any queued handling run. Afterwards the window must still be open with result 0,
// no write started, no field changed and no exit recorded.
TEST_F(MainWindowShellTest, EnterAndEscapeDoNothing) {
  auto* write = m_dlg.ItemAs<QPushButton>(IDC_WRITE);
  write->setFocus();
  for (QWidget* target : {static_cast<QWidget*>(write), m_dlg.Item(IDC_PAN_ID), m_dlg.Item(IDC_MODEM_BAUD),
                          static_cast<QWidget*>(&m_dlg)}) {
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) QTest::keyClick(target, key);
  }
  QTest::qWait(20);
  EXPECT_TRUE(m_dlg.isVisible());
  EXPECT_EQ(m_dlg.result(), 0);
  EXPECT_EQ(m_dlg.m_session->m_writerIdle, 1);
  EXPECT_EQ(ItemText(m_dlg, IDC_STATUS), QString("..."));
  EXPECT_EQ(ItemText(m_dlg, IDC_PAN_ID), QString());
  EXPECT_TRUE(m_exitCodes.empty());
}

// The icon style makes a standard box put pictures on its buttons. A ButtonsWithIcon of 0
// therefore shows that the close question removes them. The answerer is created first because
// close() blocks inside the box's loop until the box is answered.
TEST_F(MainWindowShellTest, CloseQuestionNoKeepsEverything) {
  StyleWithButtonIcons iconStyle;
  MessageBoxAnswerer answerer(QMessageBox::No);
  m_dlg.close();
  ASSERT_TRUE(answerer.Answered());
  EXPECT_EQ(answerer.Caption(), QString("veskConfig"));
  EXPECT_EQ(answerer.Text(), QString("Завершить работу с программой?"));
  EXPECT_EQ(answerer.ButtonTexts().size(), 2);
  EXPECT_TRUE(answerer.ButtonTexts().contains("Да"));
  EXPECT_TRUE(answerer.ButtonTexts().contains("Нет"));
  EXPECT_EQ(answerer.ButtonsWithIcon(), 0);
  EXPECT_TRUE(m_exitCodes.empty());
  EXPECT_TRUE(m_dlg.isVisible());
}

// Answering Yes records exactly one exit with code 0.
TEST_F(MainWindowShellTest, CloseQuestionYesEndsWithZero) {
  MessageBoxAnswerer answerer(QMessageBox::Yes);
  m_dlg.close();
  ASSERT_TRUE(answerer.Answered());
  EXPECT_EQ(m_exitCodes, std::vector<int>{0});
}

// findChild returns the first QMenu under the window, and its six actions are checked in order,
// separators included.
TEST_F(MainWindowShellTest, WindowMenuAboutItemOpensAboutBox) {
  QMenu* menu = m_dlg.findChild<QMenu*>();
  ASSERT_NE(menu, nullptr);
  const QList<QAction*> actions = menu->actions();
  ASSERT_EQ(actions.size(), 6);
  EXPECT_EQ(actions[0]->text(), QString("&Сохранить профиль…"));
  EXPECT_EQ(actions[1]->text(), QString("&Загрузить профиль…"));
  EXPECT_TRUE(actions[2]->isSeparator());
  EXPECT_EQ(actions[3]->text(), QString("&Найти скорость модема"));
  EXPECT_TRUE(actions[4]->isSeparator());
  EXPECT_EQ(actions[5]->text(), QString("&О программе"));

  bool seen = false;
  // trigger() runs the About box modally and does not return until it closes. This zero-delay
  // callback therefore runs inside the box's loop: it waits for the box to become the active modal
  // widget, records its title and clicks control 1, its OK button.
  QTimer::singleShot(0, [&] {
    WaitFor([] { return dynamic_cast<CAboutDlg*>(QApplication::activeModalWidget()) != nullptr; });
    auto* about = dynamic_cast<CAboutDlg*>(QApplication::activeModalWidget());
    if (!about) return;
    seen = about->windowTitle() == QString("О программе");
    QTest::mouseClick(about->Item(1), Qt::LeftButton);
  });
  actions[5]->trigger();
  EXPECT_TRUE(seen);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  EXPECT_TRUE(m_exitCodes.empty());
}

// Each case ties a button to the window it opens and to the shown flag it must set to 1.
TEST_F(MainWindowShellTest, SecondaryWindowButtonsSetFlagsAndShow) {
  const struct {
    int button;
    QWidget* window;
    int* flag;
  } cases[] = {{IDC_MONITOR, m_dlg.m_monitor, &m_dlg.m_monitorShown},
               {IDC_ADDONS, m_dlg.m_addons, &m_dlg.m_addonsShown},
               {IDC_INFO_TABLE, m_dlg.m_infoTable, &m_dlg.m_tableShown}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    QTest::mouseClick(m_dlg.Item(c.button), Qt::LeftButton);
    EXPECT_EQ(*c.flag, 1);
    EXPECT_TRUE(c.window->isVisible());
  }
}

// Minimizing hides the secondary windows. Restoring shows only those whose flag is 1, so the
// monitor with flag 0 stays hidden while the other two reappear.
TEST_F(MainWindowShellTest, RestoringShowsSecondaryWindowsWhoseFlagsAreOne) {
  m_dlg.m_monitorShown = 0;
  m_dlg.m_addonsShown = 1;
  m_dlg.m_tableShown = 1;
  m_dlg.showMinimized();
  EXPECT_FALSE(m_dlg.m_addons->isVisible());
  m_dlg.showNormal();
  EXPECT_FALSE(m_dlg.m_monitor->isVisible());
  EXPECT_TRUE(m_dlg.m_addons->isVisible());
  EXPECT_TRUE(m_dlg.m_infoTable->isVisible());
}

// SetControlsEnabled switches only the listed controls, in both directions. The read-only device
// fields, the hidden event fields, the status line and the network channel, status and address
// fields stay enabled whether the operation controls are off or on.
TEST_F(MainWindowShellTest, SetControlsEnabledSwitchesTheFixedList) {
  const int mainSwitched[] = {IDC_READ,         IDC_WRITE,        IDC_MONITOR,         IDC_NET_START,
                              IDC_ADDONS,       IDC_INFO_TABLE,   IDC_CHANNEL_1,       IDC_CHANNEL_2,
                              ChannelBoxId(3),  ChannelBoxId(4),  ChannelBoxId(5),     ChannelBoxId(6),
                              ChannelBoxId(7),  ChannelBoxId(8),  ChannelBoxId(9),     ChannelBoxId(10),
                              ChannelBoxId(11), ChannelBoxId(12), ChannelBoxId(13),    ChannelBoxId(14),
                              ChannelBoxId(15), ChannelBoxId(16), IDC_ALL_CHANNELS,    IDC_COM_PORT,
                              IDC_COM_BAUD,     IDC_COM_PARITY,   IDC_COM_DATA_BITS,   IDC_COM_STOP_BITS,
                              IDC_MODEM_BAUD,   IDC_MODEM_PARITY, IDC_MODEM_DATA_BITS, IDC_MODEM_STOP_BITS,
                              IDC_PAN_ID,       IDC_MODEM_TIMEOUT};
  const int mainKept[] = {IDC_SERIAL_NUMBER,    IDC_MAC_ADDRESS,      IDC_SOFTWARE_VERSION,
                          IDC_HARDWARE_VERSION, IDC_TYPE_DESIGNATION, IDC_DEVICE_MODE,
                          IDC_LAST_START_EVENT, IDC_LAST_ERROR_EVENT, IDC_STATUS};
  const int networkSwitched[] = {IDC_BRIDGE_SET, IDC_BRIDGE_END, IDC_NET_READ,
                                 IDC_BRIDGE_SN1, IDC_BRIDGE_SN2, IDC_NET_BLACK_LIST};
  const int tableSwitched[] = {IDC_TABLE_REFRESH, IDC_TABLE_EXCLUDE, IDC_TABLE_BRIDGE, IDC_TABLE_CLEAR,
                               IDC_ROUTER_LIST};
  for (bool enable : {false, true}) {
    m_dlg.m_session->SetControlsEnabled(enable);
    for (int id : mainSwitched) EXPECT_EQ(m_dlg.Item(id)->isEnabled(), enable) << id;
    for (int id : networkSwitched) EXPECT_EQ(m_dlg.m_addons->Item(id)->isEnabled(), enable) << id;
    for (int id : tableSwitched) EXPECT_EQ(m_dlg.m_infoTable->Item(id)->isEnabled(), enable) << id;
    for (int id : mainKept) EXPECT_TRUE(m_dlg.Item(id)->isEnabled()) << id;
    for (int id : {IDC_NET_CHANNEL, IDC_NET_STATUS, IDC_NET_ADDRESS})
      EXPECT_TRUE(m_dlg.m_addons->Item(id)->isEnabled()) << id;
  }
}

// A port name that cannot be opened is added and selected. The read runs outside the GUI thread,
// so the test waits until the reader reports idle again. The extra 10 ms lets the status text
// posted after that arrive. The status names the port, no port is kept, and the controls are
// enabled again.
TEST_F(MainWindowShellTest, ReadOnAPortThatCannotBeOpened) {
  m_dlg.m_portCombo->addItem("COM77");
  m_dlg.m_portCombo->setCurrentIndex(m_dlg.m_portCombo->count() - 1);
  QTest::mouseClick(m_dlg.Item(IDC_READ), Qt::LeftButton);
  ASSERT_TRUE(WaitFor([&] { return m_dlg.m_session->m_readerIdle == 1; }));
  QTest::qWait(10);
  EXPECT_EQ(ItemText(m_dlg, IDC_STATUS), QString("Невозможно открыть порт COM77 / ошибка"));
  EXPECT_FALSE(m_dlg.m_session->HasPort());
  EXPECT_TRUE(m_dlg.Item(IDC_READ)->isEnabled());
  EXPECT_TRUE(m_dlg.Item(IDC_PAN_ID)->isEnabled());
}

// With no combo item selected, the port name is empty, so the status shows two spaces where the
// name would stand.
TEST_F(MainWindowShellTest, WriteWithoutAPortName) {
  m_dlg.m_portCombo->setCurrentIndex(-1);
  QTest::mouseClick(m_dlg.Item(IDC_WRITE), Qt::LeftButton);
  ASSERT_TRUE(WaitFor([&] { return m_dlg.m_session->m_writerIdle == 1; }));
  EXPECT_EQ(ItemText(m_dlg, IDC_STATUS), QString("Невозможно открыть порт  / ошибка"));
  EXPECT_TRUE(m_dlg.Item(IDC_WRITE)->isEnabled());
}

// Result 1 copies the session's last start and error events into the hidden fields but leaves the
// status line at "...". Result 0 writes the success text to the status line.
TEST_F(MainWindowShellTest, NetStartResultRefreshesHiddenEventFields) {
  m_dlg.m_session->Info().m_lastStartEvent = L"старт";
  m_dlg.m_session->Info().m_lastErrorEvent = L"ошибка";
  m_dlg.ShowNetStartResult(1);
  EXPECT_EQ(ItemText(m_dlg, IDC_LAST_START_EVENT), QString("старт"));
  EXPECT_EQ(ItemText(m_dlg, IDC_LAST_ERROR_EVENT), QString("ошибка"));
  EXPECT_EQ(ItemText(m_dlg, IDC_STATUS), QString("..."));
  m_dlg.ShowNetStartResult(0);
  EXPECT_EQ(ItemText(m_dlg, IDC_STATUS), QString("команда выполнена успешно"));
}

}  // namespace
