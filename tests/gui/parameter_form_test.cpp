// The parameter form on a window without a modem: typing, ticking and choosing store into the
// record with the change marks; a read's display raises no selection handlers.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>

#include "app/veskconfig_dlg.h"
#include "gui_test_support.h"
#include "core/status_line.h"
#include "modem/modem_info.h"
#include "session/session.h"
#include "windows/vesk_addons_dlg.h"
#include "resources/resource_ids.h"

namespace {

// A bare CveskConfigDlg with no modem behind it, shown and activated so that key clicks reach its
// controls. Its session's record is what the form writes into.
class ParameterFormTest : public ::testing::Test {
 protected:
  ParameterFormTest() {
    m_dlg.show();
    m_dlg.activateWindow();
  }
  QLineEdit* Field(int id) { return m_dlg.ItemAs<QLineEdit>(id); }
  QCheckBox* Box(int id) { return m_dlg.ItemAs<QCheckBox>(id); }
  QComboBox* Combo(int id) { return m_dlg.ItemAs<QComboBox>(id); }
  ModemInfo& Info() { return m_dlg.m_session->Info(); }

  // The record as a read of PAN ID 0x00AB, time-out 10, 115200/none/1/8 and channels 1 and
  // 16 leaves it, then shown.
  void ShowReadRecord() {
    // Each value goes to both the working field and its m_device copy. Editing back to the device
    // copy clears STATE_CHANGED, as the tests below show.
    ModemInfo& info = Info();
    info.m_panId = info.m_devicePanId = 0xAB;
    info.m_panIdState = STATE_KNOWN;
    info.m_portTimeout = info.m_devicePortTimeout = 10;
    info.m_portBaud = info.m_devicePortBaud = 128;
    info.m_portParity = info.m_devicePortParity = 1;
    info.m_portStopBits = info.m_devicePortStopBits = 1;
    info.m_portDataBits = info.m_devicePortDataBits = 1;
    info.m_portSettingsState = STATE_KNOWN;
    // 0x800 is bit 11 (channel 1) and 0x4000000 is bit 26 (channel 16), since channel k is bit k +
    // 10.
    info.m_channelList = info.m_deviceChannelList = 0x800 | 0x4000000;
    info.m_channelListState = STATE_KNOWN;
    info.m_serialNumber = L"100000001";
    info.m_deviceMode = DeviceMode::COORDINATOR;
    // Argument 0 shows every group. The failed-read test below passes 1, which leaves the controls
    // the read did not obtain as they were.
    m_dlg.ShowDeviceInfo(0);
  }

  // Declared before m_dlg, so the temporary config home exists before the dialog is built and
  // outlives it: members are constructed in declaration order and destroyed in reverse.
  TempConfigHome m_home;
  CveskConfigDlg m_dlg;
};

// On a fresh window the group has no STATE_KNOWN, so an edit leaves STATE_CHANGED alone. The text
// is read as hex, so "1F" stores 0x1F.
TEST_F(ParameterFormTest, TypingPanIdOnFreshWindowStoresItChanged) {
  QTest::keyClicks(Field(IDC_PAN_ID), "1F");
  EXPECT_EQ(Field(IDC_PAN_ID)->text(), QString("1F"));
  EXPECT_EQ(Info().m_panId, 0x1F);
  EXPECT_EQ(Info().m_panIdState, STATE_CHANGED);
}

TEST_F(ParameterFormTest, PanIdKeyFilterTakesOnlyHexDigitsUpToFour) {
  // Of "1g-2 z" only 1 and 2 pass. A keypad digit passes too, and lower-case letters stay as
  // typed, giving "123a" and 0x123A.
  QTest::keyClicks(Field(IDC_PAN_ID), "1g-2 z");
  EXPECT_EQ(Field(IDC_PAN_ID)->text(), QString("12"));
  QTest::keyClick(Field(IDC_PAN_ID), Qt::Key_3, Qt::KeypadModifier);
  QTest::keyClicks(Field(IDC_PAN_ID), "ac");
  EXPECT_EQ(Field(IDC_PAN_ID)->text(), QString("123a"));
  EXPECT_EQ(Info().m_panId, 0x123A);
  // A fifth character, and replacing a selection of the full field, are both discarded.
  QTest::keyClicks(Field(IDC_PAN_ID), "b");
  Field(IDC_PAN_ID)->selectAll();
  QTest::keyClicks(Field(IDC_PAN_ID), "9");
  EXPECT_EQ(Field(IDC_PAN_ID)->text(), QString("123a"));
  // Editing keys still pass.
  QTest::keyClick(Field(IDC_PAN_ID), Qt::Key_End);
  QTest::keyClick(Field(IDC_PAN_ID), Qt::Key_Left);
  QTest::keyClick(Field(IDC_PAN_ID), Qt::Key_Delete);
  EXPECT_EQ(Field(IDC_PAN_ID)->text(), QString("123"));
  EXPECT_EQ(Info().m_panId, 0x123);
}

// A key-down as the platform delivers it: the key's native codes (the XKB key code on Linux,
// the virtual key on Windows), the layout's key code (for a Cyrillic letter Qt gives the code
// point of the capital letter) and the character the layout gives.
struct LayoutKey {
  const char* name;
  // Native codes as the platform reports them: xkbKeycode goes into QKeyEvent's native scan code
  // and virtualKey into its native virtual key.
  unsigned xkbKeycode, virtualKey;
  int layoutKey;
  const char* text;
  bool passes;
};

// The same XKB code 38 passes as the Russian A key and is refused as the French Q key, so the
// filter does not go by that code alone.
constexpr LayoutKey LAYOUT_KEYS[] = {
    // Russian layout: the keys A to F and the digits pass, giving the layout's character.
    {"RussianA_ef", 38, 'A', 0x0424, "ф", true},
    {"RussianF_a", 41, 'F', 0x0410, "а", true},
    {"RussianC_es", 54, 'C', 0x0421, "с", true},
    {"RussianDigit1", 10, '1', Qt::Key_1, "1", true},
    {"RussianG_pe", 42, 'G', 0x041F, "п", false},
    {"RussianZ_ya", 52, 'Z', 0x042F, "я", false},
    {"RussianPeriodKey_yu", 60, 0xBE, 0x042E, "ю", false},
    // A Latin layout with A where US has Q (French): the key that gives "a" is the A key.
    {"FrenchA_atQ", 24, 'A', Qt::Key_A, "a", true},
    {"FrenchQ_atA", 38, 'Q', Qt::Key_Q, "q", false},
    // Shift on the US digit row: the 1 key passes and gives "!".
    {"ShiftDigit1", 10, '1', Qt::Key_Exclam, "!", true},
};

void PrintTo(const LayoutKey& k, std::ostream* os) { *os << k.name; }

class PanIdKeyLayoutTest : public ParameterFormTest, public ::testing::WithParamInterface<LayoutKey> {};

TEST_P(PanIdKeyLayoutTest, FilterDecidesOnTheKeyNotOnTheCharacter) {
  const LayoutKey& k = GetParam();
  const QString text = QString::fromUtf8(k.text);
  // The argument order is type, key, modifiers, native scan code, native virtual key, native
  // modifiers, text.
  QKeyEvent press(QEvent::KeyPress, k.layoutKey, Qt::NoModifier, k.xkbKeycode, k.virtualKey, 0, text);
  // sendEvent delivers the event synchronously to the field itself, so neither focus nor window
  // activation is involved.
  QApplication::sendEvent(Field(IDC_PAN_ID), &press);
  EXPECT_EQ(Field(IDC_PAN_ID)->text(), k.passes ? text : QString());
}

INSTANTIATE_TEST_SUITE_P(Keys, PanIdKeyLayoutTest, ::testing::ValuesIn(LAYOUT_KEYS),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

// A read PAN ID is shown as four lower-case hex digits (0xAB as "00ab"), and the status line shows
// the read-finished text.
TEST_F(ParameterFormTest, ReadPanIdShownAndEditedBackToKnown) {
  ShowReadRecord();
  EXPECT_EQ(Field(IDC_PAN_ID)->text(), QString("00ab"));
  EXPECT_EQ(Info().m_panIdState, STATE_KNOWN);
  EXPECT_EQ(ItemText(m_dlg, IDC_STATUS), QString("чтение параметров завершено"));

  Field(IDC_PAN_ID)->setFocus();
  QTest::keyClick(Field(IDC_PAN_ID), Qt::Key_End);
  // Backspace at the end leaves "00a", which stores 0x0A and differs from the device's 0xAB,
  // giving KNOWN plus CHANGED. Typing "b" restores 0xAB and the state drops back to KNOWN.
  QTest::keyClick(Field(IDC_PAN_ID), Qt::Key_Backspace);
  EXPECT_EQ(Info().m_panId, 0x0A);
  EXPECT_EQ(Info().m_panIdState, STATE_KNOWN | STATE_CHANGED);
  QTest::keyClicks(Field(IDC_PAN_ID), "b");
  EXPECT_EQ(Info().m_panId, 0xAB);
  EXPECT_EQ(Info().m_panIdState, STATE_KNOWN);
  // Emptying stores 0 and marks it changed.
  Field(IDC_PAN_ID)->clear();
  EXPECT_EQ(Info().m_panId, 0);
  EXPECT_EQ(Info().m_panIdState, STATE_KNOWN | STATE_CHANGED);
}

TEST_F(ParameterFormTest, TimeoutCappedAt255AndDigitsOnly) {
  // Typing 3, x, 0, 0: "x" is refused and "300" is over the cap, so the field ends as "255". On a
  // fresh window the state is STATE_CHANGED alone.
  QTest::keyClicks(Field(IDC_MODEM_TIMEOUT), "3x00");
  EXPECT_EQ(Field(IDC_MODEM_TIMEOUT)->text(), QString("255"));
  EXPECT_EQ(Info().m_portTimeout, 255);
  EXPECT_EQ(Info().m_portSettingsState, STATE_CHANGED);
  Field(IDC_MODEM_TIMEOUT)->clear();
  EXPECT_EQ(Info().m_portTimeout, 0);
  QTest::keyClicks(Field(IDC_MODEM_TIMEOUT), "42");
  EXPECT_EQ(Info().m_portTimeout, 42);
}

TEST_F(ParameterFormTest, AllChannelsAndSingleBoxes) {
  // "All" sets channels 1 to 16, that is bits 11 to 26, so the mask is 0x7FFF800 and every box is
  // ticked.
  QTest::mouseClick(Box(IDC_ALL_CHANNELS), Qt::LeftButton);
  EXPECT_EQ(Info().m_channelList, 0x7FFF800);
  EXPECT_EQ(m_dlg.m_channelMask, 0x7FFF800u);
  for (QCheckBox* box : m_dlg.m_channelBox) EXPECT_TRUE(box->isChecked());
  EXPECT_EQ(Info().m_channelListState, STATE_CHANGED);

  QTest::mouseClick(Box(IDC_CHANNEL_1), Qt::LeftButton);  // box "1" off: only bit 11 goes
  EXPECT_EQ(Info().m_channelList, 0x7FFF000);
  // Unticking one box leaves "all" ticked.
  EXPECT_TRUE(Box(IDC_ALL_CHANNELS)->isChecked());

  QTest::mouseClick(Box(IDC_ALL_CHANNELS), Qt::LeftButton);  // "Все" off: nothing left
  EXPECT_EQ(Info().m_channelList, 0);
  for (QCheckBox* box : m_dlg.m_channelBox) EXPECT_FALSE(box->isChecked());
}

TEST_F(ParameterFormTest, SingleBoxOnFreshWindow) {
  QTest::mouseClick(Box(IDC_CHANNEL_1), Qt::LeftButton);
  EXPECT_EQ(Info().m_channelList, 0x800);
  EXPECT_EQ(Info().m_channelListState, STATE_CHANGED);
  QTest::mouseClick(Box(ChannelBoxId(16)), Qt::LeftButton);  // box "16" is bit 26
  EXPECT_EQ(Info().m_channelList, 0x800 | 0x4000000);
}

// The read record ticks channels 1 and 16, so "all" is off. Ticking box 2 and unticking it again
// brings the mask back to the device's value and the state to exactly KNOWN.
TEST_F(ParameterFormTest, ChannelBoxesBackToReadValueGiveKnown) {
  ShowReadRecord();
  EXPECT_TRUE(Box(IDC_CHANNEL_1)->isChecked());
  EXPECT_TRUE(Box(ChannelBoxId(16))->isChecked());
  EXPECT_FALSE(Box(IDC_CHANNEL_2)->isChecked());
  EXPECT_FALSE(Box(IDC_ALL_CHANNELS)->isChecked());
  QTest::mouseClick(Box(IDC_CHANNEL_2), Qt::LeftButton);
  EXPECT_EQ(Info().m_channelListState, STATE_KNOWN | STATE_CHANGED);
  QTest::mouseClick(Box(IDC_CHANNEL_2), Qt::LeftButton);
  EXPECT_EQ(Info().m_channelListState, STATE_KNOWN);
}

TEST_F(ParameterFormTest, InterfaceChoicesStoreTheirCodes) {
  Combo(IDC_MODEM_BAUD)->setFocus();
  // End and Home on a focused combo select its last and first item. The record takes each item's
  // code, not its index: "115200" is 128 and "1200" is 1.
  QTest::keyClick(Combo(IDC_MODEM_BAUD), Qt::Key_End);  // "115200"
  EXPECT_EQ(Combo(IDC_MODEM_BAUD)->currentText(), QString("115200"));
  EXPECT_EQ(Info().m_portBaud, 128);
  QTest::keyClick(Combo(IDC_MODEM_BAUD), Qt::Key_Home);  // "1200"
  EXPECT_EQ(Info().m_portBaud, 1);
  // The last parity item, "нечет" (odd), stores 4; the last stop-bits and data-bits items each
  // store 2.
  QTest::keyClick(Combo(IDC_MODEM_PARITY), Qt::Key_End);  // "нечет"
  EXPECT_EQ(Combo(IDC_MODEM_PARITY)->currentText(), QString("нечет"));
  EXPECT_EQ(Info().m_portParity, 4);
  QTest::keyClick(Combo(IDC_MODEM_STOP_BITS), Qt::Key_End);
  EXPECT_EQ(Info().m_portStopBits, 2);
  QTest::keyClick(Combo(IDC_MODEM_DATA_BITS), Qt::Key_End);
  EXPECT_EQ(Info().m_portDataBits, 2);
  EXPECT_EQ(Info().m_portSettingsState, STATE_CHANGED);
}

// The record's codes select index 7 for baud 128 and index 0 for code 1. Setting them raises no
// selection handler, so the states stay KNOWN.
TEST_F(ParameterFormTest, ReadDisplaySelectsWithoutHandlersAndKeepsStates) {
  ShowReadRecord();
  EXPECT_EQ(ComboIndex(m_dlg, IDC_MODEM_BAUD), 7);
  EXPECT_EQ(ComboIndex(m_dlg, IDC_MODEM_PARITY), 0);
  EXPECT_EQ(ComboIndex(m_dlg, IDC_MODEM_STOP_BITS), 0);
  EXPECT_EQ(ComboIndex(m_dlg, IDC_MODEM_DATA_BITS), 0);
  EXPECT_EQ(Field(IDC_MODEM_TIMEOUT)->text(), QString("10"));
  EXPECT_EQ(Info().m_portSettingsState, STATE_KNOWN);
  EXPECT_EQ(Info().m_channelListState, STATE_KNOWN);
  EXPECT_EQ(Field(IDC_SERIAL_NUMBER)->text(), QString("100000001"));
  // A coordinator's serial number also goes to the bridge's coordinator field.
  QWidget* sn1 = m_dlg.m_addons->Item(IDC_BRIDGE_SN1);
  EXPECT_EQ(qobject_cast<QLineEdit*>(sn1)->text(), QString("100000001"));
  // Changing an interface value and back returns to exactly known.
  QTest::keyClick(Combo(IDC_MODEM_BAUD), Qt::Key_Home);
  EXPECT_EQ(Info().m_portSettingsState, STATE_KNOWN | STATE_CHANGED);
  QTest::keyClick(Combo(IDC_MODEM_BAUD), Qt::Key_End);
  EXPECT_EQ(Info().m_portSettingsState, STATE_KNOWN);
}

TEST_F(ParameterFormTest, FailedReadLeavesUnobtainedControlsAsTheyWere) {
  ShowReadRecord();
  // The record is emptied and given a new serial number, then shown with argument 1. Only the
  // serial number changes on screen, and the status line takes the session's error text.
  m_dlg.m_session->Status().SetText(L"ошибка");
  Info().Reset();
  Info().m_serialNumber = L"100000002";
  m_dlg.ShowDeviceInfo(1);
  EXPECT_EQ(Field(IDC_SERIAL_NUMBER)->text(), QString("100000002"));
  EXPECT_EQ(Field(IDC_PAN_ID)->text(), QString("00ab"));
  EXPECT_EQ(Field(IDC_MODEM_TIMEOUT)->text(), QString("10"));
  EXPECT_EQ(ComboIndex(m_dlg, IDC_MODEM_BAUD), 7);
  EXPECT_TRUE(Box(IDC_CHANNEL_1)->isChecked());
  // The box mask also keeps channels 1 and 16, although the record was reset.
  EXPECT_EQ(m_dlg.m_channelMask, 0x4000800u);
  EXPECT_EQ(ItemText(m_dlg, IDC_STATUS), QString("ошибка"));
}

// PortSettingsDiffer gives 1 when any of the four modem lists differs from its connection list and
// 0 when all four agree. The loop moves one modem list at a time to index 1 to show that each pair
// alone is enough.
TEST_F(ParameterFormTest, PortSettingsDifferComparesTheFourPairs) {
  EXPECT_EQ(m_dlg.PortSettingsDiffer(), 1);  // modem lists unselected, connection lists set
  const int modemIds[] = {IDC_MODEM_BAUD, IDC_MODEM_DATA_BITS, IDC_MODEM_STOP_BITS, IDC_MODEM_PARITY};
  const int connectionIds[] = {IDC_COM_BAUD, IDC_COM_DATA_BITS, IDC_COM_STOP_BITS, IDC_COM_PARITY};
  for (int i = 0; i < 4; ++i) Combo(modemIds[i])->setCurrentIndex(Combo(connectionIds[i])->currentIndex());
  for (int i = 0; i < 4; ++i) Combo(connectionIds[i])->setCurrentIndex(0);
  // Both lists of every pair now stand at index 0.
  for (int i = 0; i < 4; ++i) Combo(modemIds[i])->setCurrentIndex(0);
  EXPECT_EQ(m_dlg.PortSettingsDiffer(), 0);
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(modemIds[i]);
    Combo(modemIds[i])->setCurrentIndex(1);
    EXPECT_EQ(m_dlg.PortSettingsDiffer(), 1);
    Combo(modemIds[i])->setCurrentIndex(0);
  }
}

// Describes one call of ShowWriteResult: the result passed, the answer given to the question, the
// expected status text, and whether the connection lists should take the modem's selections.
struct WriteResultCase {
  int result;
  QMessageBox::StandardButton answer;
  const char* status;
  bool copied;
};

class WriteResultTest : public ParameterFormTest, public ::testing::WithParamInterface<WriteResultCase> {};

TEST_P(WriteResultTest, AsksOnDifferingSelectionsAndCopiesOnYes) {
  const WriteResultCase& c = GetParam();
  ShowReadRecord();
  // The four modem lists now differ from the connection lists, which is what makes ShowWriteResult
  // ask.
  Combo(IDC_MODEM_BAUD)->setCurrentIndex(3);
  Combo(IDC_MODEM_PARITY)->setCurrentIndex(2);
  Combo(IDC_MODEM_STOP_BITS)->setCurrentIndex(1);
  Combo(IDC_MODEM_DATA_BITS)->setCurrentIndex(1);
  // The config file's bytes, compared at the end: copying the selections on Yes must not write
  // them to the stored settings.
  const std::string storedBefore = m_home.RegistryFileBytes();
  const int connectionBefore[] = {ComboIndex(m_dlg, IDC_COM_BAUD), ComboIndex(m_dlg, IDC_COM_DATA_BITS),
                                  ComboIndex(m_dlg, IDC_COM_STOP_BITS), ComboIndex(m_dlg, IDC_COM_PARITY)};
  // For result 1 this text stays on the status line; result 0 replaces it with "parameter writing
  // finished".
  m_dlg.m_session->Status().SetText(L"текст плана записи");

  MessageBoxAnswerer answerer(c.answer);
  m_dlg.ShowWriteResult(c.result);
  ASSERT_TRUE(answerer.Answered());
  EXPECT_EQ(answerer.Caption(), QString("Изменены параметры соединения"));
  EXPECT_EQ(answerer.Text(),
            QString("Параметры порта устройства изменены.\r\nУстановить аналогичные параметры в программе?"));
  EXPECT_EQ(ItemText(m_dlg, IDC_STATUS), QString::fromUtf8(c.status));
  if (c.copied) {
    EXPECT_EQ(ComboIndex(m_dlg, IDC_COM_BAUD), 3);
    EXPECT_EQ(ComboIndex(m_dlg, IDC_COM_PARITY), 2);
    EXPECT_EQ(ComboIndex(m_dlg, IDC_COM_STOP_BITS), 1);
    EXPECT_EQ(ComboIndex(m_dlg, IDC_COM_DATA_BITS), 1);
    EXPECT_EQ(m_dlg.PortSettingsDiffer(), 0);
  } else {
    EXPECT_EQ(ComboIndex(m_dlg, IDC_COM_BAUD), connectionBefore[0]);
    EXPECT_EQ(ComboIndex(m_dlg, IDC_COM_DATA_BITS), connectionBefore[1]);
    EXPECT_EQ(ComboIndex(m_dlg, IDC_COM_STOP_BITS), connectionBefore[2]);
    EXPECT_EQ(ComboIndex(m_dlg, IDC_COM_PARITY), connectionBefore[3]);
  }
  EXPECT_EQ(m_home.RegistryFileBytes(), storedBefore);
}

// The instances are named Result0Yes, Result1Yes and Result0No.
INSTANTIATE_TEST_SUITE_P(Answers, WriteResultTest,
                         ::testing::Values(WriteResultCase{0, QMessageBox::Yes, "запись параметров завершена", true},
                                           WriteResultCase{1, QMessageBox::Yes, "текст плана записи", true},
                                           WriteResultCase{0, QMessageBox::No, "запись параметров завершена", false}),
                         [](const ::testing::TestParamInfo<WriteResultCase>& paramInfo) {
                           return "Result" + std::to_string(paramInfo.param.result) +
                                  (paramInfo.param.answer == QMessageBox::Yes ? "Yes" : "No");
                         });

TEST_F(ParameterFormTest, NoQuestionWhenSelectionsAgree) {
  // Each modem list is set to its connection list's index, so no pair differs.
  for (auto [modem, connection] : {std::pair{IDC_MODEM_BAUD, IDC_COM_BAUD},
                                   {IDC_MODEM_PARITY, IDC_COM_PARITY},
                                   {IDC_MODEM_STOP_BITS, IDC_COM_STOP_BITS},
                                   {IDC_MODEM_DATA_BITS, IDC_COM_DATA_BITS}})
    Combo(modem)->setCurrentIndex(Combo(connection)->currentIndex());
  MessageBoxAnswerer answerer(QMessageBox::Yes);
  m_dlg.ShowWriteResult(0);
  // Lets queued events run for 50 ms, so a question shown later would still be counted before the
  // check.
  QTest::qWait(50);
  EXPECT_FALSE(answerer.Answered());
  EXPECT_EQ(ItemText(m_dlg, IDC_STATUS), QString("запись параметров завершена"));
}

}  // namespace
