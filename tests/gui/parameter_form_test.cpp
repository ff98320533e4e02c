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

namespace {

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
    ModemInfo& info = Info();
    info.m_panId = info.m_devicePanId = 0xAB;
    info.m_panIdState = STATE_KNOWN;
    info.m_portTimeout = info.m_devicePortTimeout = 10;
    info.m_portBaud = info.m_devicePortBaud = 128;
    info.m_portParity = info.m_devicePortParity = 1;
    info.m_portStopBits = info.m_devicePortStopBits = 1;
    info.m_portDataBits = info.m_devicePortDataBits = 1;
    info.m_portSettingsState = STATE_KNOWN;
    info.m_channelList = info.m_deviceChannelList = 0x800 | 0x4000000;
    info.m_channelListState = STATE_KNOWN;
    info.m_serialNumber = L"100000001";
    info.m_deviceMode = DeviceMode::COORDINATOR;
    m_dlg.ShowDeviceInfo(0);
  }

  TempConfigHome m_home;
  CveskConfigDlg m_dlg;
};

TEST_F(ParameterFormTest, TypingPanIdOnFreshWindowStoresItChanged) {
  QTest::keyClicks(Field(1008), "1F");
  EXPECT_EQ(Field(1008)->text(), QString("1F"));
  EXPECT_EQ(Info().m_panId, 0x1F);
  EXPECT_EQ(Info().m_panIdState, STATE_CHANGED);
}

TEST_F(ParameterFormTest, PanIdKeyFilterTakesOnlyHexDigitsUpToFour) {
  QTest::keyClicks(Field(1008), "1g-2 z");
  EXPECT_EQ(Field(1008)->text(), QString("12"));
  QTest::keyClick(Field(1008), Qt::Key_3, Qt::KeypadModifier);
  QTest::keyClicks(Field(1008), "ac");
  EXPECT_EQ(Field(1008)->text(), QString("123a"));
  EXPECT_EQ(Info().m_panId, 0x123A);
  // A fifth character, and replacing a selection of the full field, are both discarded.
  QTest::keyClicks(Field(1008), "b");
  Field(1008)->selectAll();
  QTest::keyClicks(Field(1008), "9");
  EXPECT_EQ(Field(1008)->text(), QString("123a"));
  // Editing keys still pass.
  QTest::keyClick(Field(1008), Qt::Key_End);
  QTest::keyClick(Field(1008), Qt::Key_Left);
  QTest::keyClick(Field(1008), Qt::Key_Delete);
  EXPECT_EQ(Field(1008)->text(), QString("123"));
  EXPECT_EQ(Info().m_panId, 0x123);
}

// A key-down as the platform delivers it: the key's native codes (the XKB key code on Linux,
// the virtual key on Windows), the layout's key code (for a Cyrillic letter Qt gives the code
// point of the capital letter) and the character the layout gives.
struct LayoutKey {
  const char* name;
  unsigned xkbKeycode, virtualKey;
  int layoutKey;
  const char* text;
  bool passes;
};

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
  QKeyEvent press(QEvent::KeyPress, k.layoutKey, Qt::NoModifier, k.xkbKeycode, k.virtualKey, 0, text);
  QApplication::sendEvent(Field(1008), &press);
  EXPECT_EQ(Field(1008)->text(), k.passes ? text : QString());
}

INSTANTIATE_TEST_SUITE_P(Keys, PanIdKeyLayoutTest, ::testing::ValuesIn(LAYOUT_KEYS),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST_F(ParameterFormTest, ReadPanIdShownAndEditedBackToKnown) {
  ShowReadRecord();
  EXPECT_EQ(Field(1008)->text(), QString("00ab"));
  EXPECT_EQ(Info().m_panIdState, STATE_KNOWN);
  EXPECT_EQ(ItemText(m_dlg, 1035), QString("чтение параметров завершено"));

  Field(1008)->setFocus();
  QTest::keyClick(Field(1008), Qt::Key_End);
  QTest::keyClick(Field(1008), Qt::Key_Backspace);
  EXPECT_EQ(Info().m_panId, 0x0A);
  EXPECT_EQ(Info().m_panIdState, STATE_KNOWN | STATE_CHANGED);
  QTest::keyClicks(Field(1008), "b");
  EXPECT_EQ(Info().m_panId, 0xAB);
  EXPECT_EQ(Info().m_panIdState, STATE_KNOWN);
  // Emptying stores 0 and marks it changed.
  Field(1008)->clear();
  EXPECT_EQ(Info().m_panId, 0);
  EXPECT_EQ(Info().m_panIdState, STATE_KNOWN | STATE_CHANGED);
}

TEST_F(ParameterFormTest, TimeoutCappedAt255AndDigitsOnly) {
  QTest::keyClicks(Field(1030), "3x00");
  EXPECT_EQ(Field(1030)->text(), QString("255"));
  EXPECT_EQ(Info().m_portTimeout, 255);
  EXPECT_EQ(Info().m_portSettingsState, STATE_CHANGED);
  Field(1030)->clear();
  EXPECT_EQ(Info().m_portTimeout, 0);
  QTest::keyClicks(Field(1030), "42");
  EXPECT_EQ(Info().m_portTimeout, 42);
}

TEST_F(ParameterFormTest, AllChannelsAndSingleBoxes) {
  QTest::mouseClick(Box(1025), Qt::LeftButton);
  EXPECT_EQ(Info().m_channelList, 0x7FFF800);
  EXPECT_EQ(m_dlg.m_channelMask, 0x7FFF800u);
  for (QCheckBox* box : m_dlg.m_channelBox) EXPECT_TRUE(box->isChecked());
  EXPECT_EQ(Info().m_channelListState, STATE_CHANGED);

  QTest::mouseClick(Box(1003), Qt::LeftButton);  // box "1" off: only bit 11 goes
  EXPECT_EQ(Info().m_channelList, 0x7FFF000);
  EXPECT_TRUE(Box(1025)->isChecked());

  QTest::mouseClick(Box(1025), Qt::LeftButton);  // "Все" off: nothing left
  EXPECT_EQ(Info().m_channelList, 0);
  for (QCheckBox* box : m_dlg.m_channelBox) EXPECT_FALSE(box->isChecked());
}

TEST_F(ParameterFormTest, SingleBoxOnFreshWindow) {
  QTest::mouseClick(Box(1003), Qt::LeftButton);
  EXPECT_EQ(Info().m_channelList, 0x800);
  EXPECT_EQ(Info().m_channelListState, STATE_CHANGED);
  QTest::mouseClick(Box(1023), Qt::LeftButton);  // box "16" is bit 26
  EXPECT_EQ(Info().m_channelList, 0x800 | 0x4000000);
}

TEST_F(ParameterFormTest, ChannelBoxesBackToReadValueGiveKnown) {
  ShowReadRecord();
  EXPECT_TRUE(Box(1003)->isChecked());
  EXPECT_TRUE(Box(1023)->isChecked());
  EXPECT_FALSE(Box(1009)->isChecked());
  EXPECT_FALSE(Box(1025)->isChecked());
  QTest::mouseClick(Box(1009), Qt::LeftButton);
  EXPECT_EQ(Info().m_channelListState, STATE_KNOWN | STATE_CHANGED);
  QTest::mouseClick(Box(1009), Qt::LeftButton);
  EXPECT_EQ(Info().m_channelListState, STATE_KNOWN);
}

TEST_F(ParameterFormTest, InterfaceChoicesStoreTheirCodes) {
  Combo(1026)->setFocus();
  QTest::keyClick(Combo(1026), Qt::Key_End);  // "115200"
  EXPECT_EQ(Combo(1026)->currentText(), QString("115200"));
  EXPECT_EQ(Info().m_portBaud, 128);
  QTest::keyClick(Combo(1026), Qt::Key_Home);  // "1200"
  EXPECT_EQ(Info().m_portBaud, 1);
  QTest::keyClick(Combo(1027), Qt::Key_End);  // "нечет"
  EXPECT_EQ(Combo(1027)->currentText(), QString("нечет"));
  EXPECT_EQ(Info().m_portParity, 4);
  QTest::keyClick(Combo(1028), Qt::Key_End);
  EXPECT_EQ(Info().m_portStopBits, 2);
  QTest::keyClick(Combo(1029), Qt::Key_End);
  EXPECT_EQ(Info().m_portDataBits, 2);
  EXPECT_EQ(Info().m_portSettingsState, STATE_CHANGED);
}

TEST_F(ParameterFormTest, ReadDisplaySelectsWithoutHandlersAndKeepsStates) {
  ShowReadRecord();
  EXPECT_EQ(ComboIndex(m_dlg, 1026), 7);
  EXPECT_EQ(ComboIndex(m_dlg, 1027), 0);
  EXPECT_EQ(ComboIndex(m_dlg, 1028), 0);
  EXPECT_EQ(ComboIndex(m_dlg, 1029), 0);
  EXPECT_EQ(Field(1030)->text(), QString("10"));
  EXPECT_EQ(Info().m_portSettingsState, STATE_KNOWN);
  EXPECT_EQ(Info().m_channelListState, STATE_KNOWN);
  EXPECT_EQ(Field(1000)->text(), QString("100000001"));
  // A coordinator's serial number also goes to the bridge's coordinator field.
  QWidget* sn1 = m_dlg.m_addons->Item(1000);
  EXPECT_EQ(qobject_cast<QLineEdit*>(sn1)->text(), QString("100000001"));
  // Changing an interface value and back returns to exactly known.
  QTest::keyClick(Combo(1026), Qt::Key_Home);
  EXPECT_EQ(Info().m_portSettingsState, STATE_KNOWN | STATE_CHANGED);
  QTest::keyClick(Combo(1026), Qt::Key_End);
  EXPECT_EQ(Info().m_portSettingsState, STATE_KNOWN);
}

TEST_F(ParameterFormTest, FailedReadLeavesUnobtainedControlsAsTheyWere) {
  ShowReadRecord();
  m_dlg.m_session->Status().SetText(L"ошибка");
  Info().Reset();
  Info().m_serialNumber = L"100000002";
  m_dlg.ShowDeviceInfo(1);
  EXPECT_EQ(Field(1000)->text(), QString("100000002"));
  EXPECT_EQ(Field(1008)->text(), QString("00ab"));
  EXPECT_EQ(Field(1030)->text(), QString("10"));
  EXPECT_EQ(ComboIndex(m_dlg, 1026), 7);
  EXPECT_TRUE(Box(1003)->isChecked());
  EXPECT_EQ(m_dlg.m_channelMask, 0x4000800u);
  EXPECT_EQ(ItemText(m_dlg, 1035), QString("ошибка"));
}

TEST_F(ParameterFormTest, PortSettingsDifferComparesTheFourPairs) {
  EXPECT_EQ(m_dlg.PortSettingsDiffer(), 1);  // modem lists unselected, connection lists set
  const int modemIds[] = {1026, 1029, 1028, 1027};
  const int connectionIds[] = {1037, 1040, 1039, 1038};
  for (int i = 0; i < 4; ++i) Combo(modemIds[i])->setCurrentIndex(Combo(connectionIds[i])->currentIndex());
  for (int i = 0; i < 4; ++i) Combo(connectionIds[i])->setCurrentIndex(0);
  for (int i = 0; i < 4; ++i) Combo(modemIds[i])->setCurrentIndex(0);
  EXPECT_EQ(m_dlg.PortSettingsDiffer(), 0);
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(modemIds[i]);
    Combo(modemIds[i])->setCurrentIndex(1);
    EXPECT_EQ(m_dlg.PortSettingsDiffer(), 1);
    Combo(modemIds[i])->setCurrentIndex(0);
  }
}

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
  Combo(1026)->setCurrentIndex(3);
  Combo(1027)->setCurrentIndex(2);
  Combo(1028)->setCurrentIndex(1);
  Combo(1029)->setCurrentIndex(1);
  const std::string storedBefore = m_home.RegistryFileBytes();
  const int connectionBefore[] = {ComboIndex(m_dlg, 1037), ComboIndex(m_dlg, 1040), ComboIndex(m_dlg, 1039),
                                  ComboIndex(m_dlg, 1038)};
  m_dlg.m_session->Status().SetText(L"текст плана записи");

  MessageBoxAnswerer answerer(c.answer);
  m_dlg.ShowWriteResult(c.result);
  ASSERT_TRUE(answerer.Answered());
  EXPECT_EQ(answerer.Caption(), QString("Изменены параметры соединения"));
  EXPECT_EQ(answerer.Text(),
            QString("Параметры порта устройства изменены.\r\nУстановить аналогичные параметры в программе?"));
  EXPECT_EQ(ItemText(m_dlg, 1035), QString::fromUtf8(c.status));
  if (c.copied) {
    EXPECT_EQ(ComboIndex(m_dlg, 1037), 3);
    EXPECT_EQ(ComboIndex(m_dlg, 1038), 2);
    EXPECT_EQ(ComboIndex(m_dlg, 1039), 1);
    EXPECT_EQ(ComboIndex(m_dlg, 1040), 1);
    EXPECT_EQ(m_dlg.PortSettingsDiffer(), 0);
  } else {
    EXPECT_EQ(ComboIndex(m_dlg, 1037), connectionBefore[0]);
    EXPECT_EQ(ComboIndex(m_dlg, 1040), connectionBefore[1]);
    EXPECT_EQ(ComboIndex(m_dlg, 1039), connectionBefore[2]);
    EXPECT_EQ(ComboIndex(m_dlg, 1038), connectionBefore[3]);
  }
  EXPECT_EQ(m_home.RegistryFileBytes(), storedBefore);
}

INSTANTIATE_TEST_SUITE_P(Answers, WriteResultTest,
                         ::testing::Values(WriteResultCase{0, QMessageBox::Yes, "запись параметров завершена", true},
                                           WriteResultCase{1, QMessageBox::Yes, "текст плана записи", true},
                                           WriteResultCase{0, QMessageBox::No, "запись параметров завершена", false}),
                         [](const ::testing::TestParamInfo<WriteResultCase>& paramInfo) {
                           return "Result" + std::to_string(paramInfo.param.result) +
                                  (paramInfo.param.answer == QMessageBox::Yes ? "Yes" : "No");
                         });

TEST_F(ParameterFormTest, NoQuestionWhenSelectionsAgree) {
  for (auto [modem, connection] : {std::pair{1026, 1037}, {1027, 1038}, {1028, 1039}, {1029, 1040}})
    Combo(modem)->setCurrentIndex(Combo(connection)->currentIndex());
  MessageBoxAnswerer answerer(QMessageBox::Yes);
  m_dlg.ShowWriteResult(0);
  QTest::qWait(50);
  EXPECT_FALSE(answerer.Answered());
  EXPECT_EQ(ItemText(m_dlg, 1035), QString("запись параметров завершена"));
}

}  // namespace
