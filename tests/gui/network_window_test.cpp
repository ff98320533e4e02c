// The network window against vesksim: the network state read and its keep-alive state, the
// bridge commands with their checks, result texts and message boxes, the keyboard.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

#include "modem/modem_client.h"
#include "resources/resource_ids.h"
#include "serial/serial_port.h"
#include "sim_window_fixture.h"
#include "windows/vesk_addons_dlg.h"

namespace {

// The status text ("reading parameters finished") that a successful read ends with. The tests poll
// Status() for it, since the read runs on a worker and the click returns before the read is done.
constexpr const char* READ_DONE = "чтение параметров завершено";

// Adds helpers to SimWindowTest for the network window, which the main window owns as m_addons and
// shows on a click of IDC_ADDONS.
class NetworkWindowTest : public SimWindowTest {
 protected:
  veskAddonsDlg& Addons() { return *Main().m_addons; }
  void ShowAddons() {
    Click(Main(), IDC_ADDONS);
    ASSERT_TRUE(Addons().isVisible());
  }
  QString Field(int id) { return Addons().ItemAs<QLineEdit>(id)->text(); }
  void SetField(int id, const QString& text) { Addons().ItemAs<QLineEdit>(id)->setText(text); }
  // Copies the row texts in list order, so a test can compare the whole black list, order
  // included, with one QStringList.
  QStringList BlackList() {
    QStringList rows;
    auto* list = Addons().ItemAs<QListWidget>(IDC_NET_BLACK_LIST);
    for (int i = 0; i < list->count(); ++i) rows << list->item(i)->text();
    return rows;
  }
  // The operation controls of the network window, as SetControlsEnabled switches them.
  bool NetworkControlsEnabled() {
    for (int id : {IDC_BRIDGE_SET, IDC_BRIDGE_END, IDC_NET_READ, IDC_BRIDGE_SN1, IDC_BRIDGE_SN2, IDC_NET_BLACK_LIST})
      if (!IsEnabled(Addons(), id)) return false;
    return true;
  }
};

TEST_F(NetworkWindowTest, ReadFillsTheFieldsAndTheBlackListThenHoldsTheLine) {
  StartWith({"--mode", "router"});
  ShowAddons();
  Click(Addons(), IDC_NET_READ);
  ASSERT_TRUE(WaitFor([&] { return Status() == READ_DONE; })) << Status().toStdString();
  ASSERT_TRUE(WaitFor([&] { return NetworkControlsEnabled(); }));

  EXPECT_EQ(Field(IDC_NET_CHANNEL), "11");
  EXPECT_EQ(Field(IDC_NET_NEIGHBOURS), "02");
  EXPECT_EQ(Field(IDC_NET_COORDINATOR_MAC), "00:1b:c5:0c:60:00:00:01");
  EXPECT_EQ(Field(IDC_NET_ADDRESS), "0042");
  EXPECT_EQ(Field(IDC_NET_PARENT_ADDRESS), "0000");
  EXPECT_EQ(Field(IDC_NET_PARENT_MAC), "00:1b:c5:0c:60:00:00:01");
  EXPECT_EQ(Field(IDC_NET_STATUS), "роутер, подключен к сети");
  EXPECT_EQ(BlackList(), QStringList({"1234", "0005"}));

  // Holding: the reading worker keeps the port open with the controls enabled.
  EXPECT_EQ(Main().m_session->m_readerIdle, 0);
  // An m_readerIdle of 0 with an open port is the holding state. The tests below see it turn to 1
  // once a bridge command or a failed open frees the line.
  EXPECT_TRUE(Main().m_session->HasPort());
  // The eight state reads, channel first, black list last.
  const auto frames = Received();
  // Received() gives each request the simulator got as spaced hex bytes, and this read must send
  // exactly eight.
  ASSERT_EQ(frames.size(), 8u);
  EXPECT_EQ(frames.front(), "3C 11 00 11 3E");
  EXPECT_EQ(frames.back(), "3C 18 00 18 3E");
}

// A read started from the main window on a coordinator writes the serial number into the bridge's
// SN1 field. SN2 is preset so the test can show that the read leaves it as it was.
TEST_F(NetworkWindowTest, CoordinatorReadOfTheMainWindowFillsTheCoordinatorField) {
  StartWith({"--mode", "coordinator"});
  SetField(IDC_BRIDGE_SN2, "kept");
  Click(Main(), IDC_READ);
  ASSERT_TRUE(WaitFor([&] { return Status() == READ_DONE; })) << Status().toStdString();
  EXPECT_EQ(Field(IDC_BRIDGE_SN1), "100000001");
  EXPECT_EQ(Field(IDC_BRIDGE_SN2), "kept");
}

// One bridge command: the fields, the modem's answer, and what the user sees.
struct BridgeCase {
  // The instantiation's lambda and PrintTo both use this as the test name suffix, so each name
  // must be unique and made only of letters, digits or underscores.
  const char* name;
  bool ending;  // "Завершить" instead of "Установить"
  const char* sn1;
  const char* sn2;
  int modemCode;  // -1: the modem's own judgement
  const char* status;
  const char* boxText;  // null: no message box
  const char* frame;    // the BRIDGE request sent, null: nothing sent
};

// Length is counted on the raw text, blanks included: "100000001 " has ten characters and is
// refused, while " 10000001" has nine and is sent. SN1 is checked before SN2, so two empty fields
// report SN1. An end command ignores SN2, since its frame is the same with SN2 empty or "xyz". A
// box appears only for code 1 after a set and code 2 after an end; every other case changes only
// the status.
const BridgeCase BRIDGE_CASES[] = {
    {"SetCode1", false, "100000001", "200000003", 1, "команда выполнена успешно, режим моста включен",
     "Режим моста включен", "3C 8C 12 31 30 30 30 30 30 30 30 31 32 30 30 30 30 30 30 30 33 9F 3E"},
    {"SetCode128", false, "100000001", "200000003", 128, "указанный роутер отсутствует в таблице адресов", nullptr,
     "3C 8C 12 31 30 30 30 30 30 30 30 31 32 30 30 30 30 30 30 30 33 9F 3E"},
    {"SetCode4", false, "100000001", "200000003", 4, "команда не может быть выполнена в текущий момент", nullptr,
     "3C 8C 12 31 30 30 30 30 30 30 30 31 32 30 30 30 30 30 30 30 33 9F 3E"},
    {"SetCode2", false, "100000001", "200000003", 2, "команда выполнена успешно, режим моста выключен", nullptr,
     "3C 8C 12 31 30 30 30 30 30 30 30 31 32 30 30 30 30 30 30 30 33 9F 3E"},
    {"SetCode3", false, "100000001", "200000003", 3, "неизвестный результат выполнения команды", nullptr,
     "3C 8C 12 31 30 30 30 30 30 30 30 31 32 30 30 30 30 30 30 30 33 9F 3E"},
    {"SetShortSn2", false, "123456789", "12345678", 1, "ошибка: некорректно указан SN2", nullptr, nullptr},
    {"SetEmptyFields", false, "", "", 1, "ошибка: некорректно указан SN1", nullptr, nullptr},
    {"SetSn1TrailingBlankMakesTen", false, "100000001 ", "200000003", 1, "ошибка: некорректно указан SN1", nullptr,
     nullptr},
    {"SetSn1LeadingBlankCounts", false, " 10000001", "200000003", 1, "команда выполнена успешно, режим моста включен",
     "Режим моста включен", "3C 8C 12 20 31 30 30 30 30 30 30 31 32 30 30 30 30 30 30 30 33 8F 3E"},
    {"SetSn2TenChars", false, "100000001", "2000000031", 1, "ошибка: некорректно указан SN2", nullptr, nullptr},
    {"EndCode2", true, "100000001", "", 2, "команда выполнена успешно, режим моста выключен", "Режим моста выключен",
     "3C 8C 12 31 30 30 30 30 30 30 30 31 31 30 30 30 30 30 30 30 31 9E 3E"},
    {"EndCode1", true, "100000001", "xyz", 1, "команда выполнена успешно, режим моста включен", nullptr,
     "3C 8C 12 31 30 30 30 30 30 30 30 31 31 30 30 30 30 30 30 30 31 9E 3E"},
    {"EndShortSn1", true, "10000000", "200000003", 2, "ошибка: некорректно указан SN1", nullptr, nullptr},
};

// Makes gtest name a failing case by its name instead of printing the struct's raw bytes.
void PrintTo(const BridgeCase& c, std::ostream* os) { *os << c.name; }

class BridgeTest : public NetworkWindowTest, public ::testing::WithParamInterface<BridgeCase> {};

TEST_P(BridgeTest, ResultTextMessageBoxAndRequest) {
  const BridgeCase& c = GetParam();
  StartWith({"--bridge-result", std::to_string(c.modemCode)});
  ShowAddons();
  SetField(IDC_BRIDGE_SN1, QString::fromUtf8(c.sn1));
  SetField(IDC_BRIDGE_SN2, QString::fromUtf8(c.sn2));

  StyleWithButtonIcons iconStyle;
  // Answers each message box with Ok and keeps the count, text, caption and button details that
  // the checks below read.
  MessageBoxAnswerer answerer(QMessageBox::Ok);
  // The command runs on the UI thread: the click returns when it is over.
  Click(Addons(), c.ending ? IDC_BRIDGE_END : IDC_BRIDGE_SET);

  EXPECT_EQ(Status(), QString::fromUtf8(c.status));
  if (c.boxText) {
    EXPECT_EQ(answerer.Count(), 1);
    EXPECT_EQ(answerer.Text(), QString::fromUtf8(c.boxText));
    EXPECT_EQ(answerer.Caption(), QCoreApplication::applicationName());
    EXPECT_EQ(answerer.ButtonTexts(), QStringList{"ОК"});
    EXPECT_EQ(answerer.ButtonsWithIcon(), 0);
  } else {
    EXPECT_EQ(answerer.Count(), 0);
  }
  const auto frames = Received();
  // Refused input sends nothing, so the field checks run before any request reaches the simulator.
  if (c.frame) {
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0], c.frame);
  } else {
    EXPECT_TRUE(frames.empty());
  }
  // The line is free again and the controls are back.
  EXPECT_FALSE(Main().m_session->HasPort());
  EXPECT_FALSE(Main().m_session->HasClient());
  EXPECT_TRUE(NetworkControlsEnabled());
  EXPECT_TRUE(IsEnabled(Main(), IDC_READ));
}

// Each instance is named after BridgeCase::name, for example
// Cases/BridgeTest.ResultTextMessageBoxAndRequest/SetCode1.
INSTANTIATE_TEST_SUITE_P(Cases, BridgeTest, ::testing::ValuesIn(BRIDGE_CASES),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

// A line held by an earlier read is given up before the bridge request goes out. m_readerIdle
// turns to 1 and the port is closed afterwards.
TEST_F(NetworkWindowTest, BridgeEndsTheKeepAliveOfAReadFirst) {
  StartWith({"--mode", "router", "--bridge-result", "1"});
  ShowAddons();
  Click(Addons(), IDC_NET_READ);
  ASSERT_TRUE(WaitFor([&] { return Status() == READ_DONE && NetworkControlsEnabled(); }));
  ASSERT_EQ(Main().m_session->m_readerIdle, 0);
  SetField(IDC_BRIDGE_SN1, "100000001");
  SetField(IDC_BRIDGE_SN2, "200000003");
  MessageBoxAnswerer answerer(QMessageBox::Ok);
  Click(Addons(), IDC_BRIDGE_SET);
  EXPECT_EQ(Main().m_session->m_readerIdle, 1);
  EXPECT_EQ(Status(), "команда выполнена успешно, режим моста включен");
  // Eight requests from the read plus the one bridge request make nine.
  EXPECT_EQ(Received().size(), 9u);
  EXPECT_FALSE(Main().m_session->HasPort());
}

TEST_F(NetworkWindowTest, ReadOnAPortThatCannotBeOpenedGivesTheControlsBack) {
  StartWithoutModem();
  ShowAddons();
  Click(Addons(), IDC_NET_READ);
  // Here the read ends in an error, so the wait is on the reader going idle and the controls
  // returning rather than on READ_DONE.
  ASSERT_TRUE(WaitFor([&] { return Main().m_session->m_readerIdle == 1 && NetworkControlsEnabled(); }));
  // The status joins the port name and the open error text ("Cannot open port COM77 / error").
  EXPECT_EQ(Status(), "Невозможно открыть порт COM77 / ошибка");
  EXPECT_FALSE(Main().m_session->HasPort());
}

TEST_F(NetworkWindowTest, EnterAndEscapeDoNothingAndClosingHidesKeepingFieldsAndFlag) {
  StartWithoutModem();
  ShowAddons();
  SetField(IDC_BRIDGE_SN1, "100000001");
  // Nine key presses, three keys on the SN1 field and on two buttons. None may start a command, so
  // the status stays "..." and the reader stays idle.
  for (int id : {IDC_BRIDGE_SN1, IDC_BRIDGE_SET, IDC_NET_READ})
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) QTest::keyClick(Addons().Item(id), key);
  // Escape sent to the dialog itself must not close it either.
  QTest::keyClick(&Addons(), Qt::Key_Escape);
  EXPECT_TRUE(Addons().isVisible());
  EXPECT_EQ(Status(), "...");
  EXPECT_EQ(Main().m_session->m_readerIdle, 1);

  // Closing only hides the window: m_addonsShown is still 1 and the typed SN1 is kept for the next
  // showing.
  Addons().close();
  EXPECT_FALSE(Addons().isVisible());
  EXPECT_EQ(Main().m_addonsShown, 1);
  EXPECT_EQ(Field(IDC_BRIDGE_SN1), "100000001");
}

}  // namespace
