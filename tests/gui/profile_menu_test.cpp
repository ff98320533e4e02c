// The window menu's profiles: what was read saved in the profile format of veskctl's backup,
// and a profile loaded into the form with the marks that typing and clicking would leave.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QKeySequence>
#include <QSet>
#include <QTimer>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "app/veskconfig_dlg.h"
#include "gui_test_support.h"
#include "modem/modem_info.h"
#include "session/session.h"
#include "resources/resource_ids.h"

namespace {

using nlohmann::json;

// A profile as `veskctl backup` writes it.
const char* const BACKUP_PROFILE = R"({
  "channelMask": 4200448,
  "channels": [1, 2, 12],
  "identity": {"deviceMode": "router", "hardwareVersion": "12", "macAddress": "00:1b:c5:0c:60:00:00:02",
               "serialNumber": "100000002", "softwareVersion": "1.4.2.17", "typeDesignation": "VESK M-2.04.1.001"},
  "kind": "veskctl-profile",
  "panId": "1a2b",
  "schema": 1,
  "uart": {"baud": 9600, "dataBits": 8, "parity": "odd", "stopBits": 2, "timeoutMs": 42}
}
)";

class ProfileMenuTest : public ::testing::Test {
 protected:
  ProfileMenuTest() {
    m_dlg.show();
    m_dlg.m_chooseProfileFile = [this](bool forSaving) {
      m_asked.push_back(forSaving);
      return m_chosen;
    };
  }
  ModemInfo& Info() { return m_dlg.m_session->Info(); }
  QString Path(const char* name) { return QString::fromStdString(m_home.Path() + "/" + name); }
  void WriteFile(const QString& path, const std::string& text) { std::ofstream(path.toStdString()) << text; }
  QList<QAction*> MenuActions() { return m_dlg.findChild<QMenu*>()->actions(); }
  // The menu as it opens.
  void OpenMenu() { emit m_dlg.findChild<QMenu*>()->aboutToShow(); }

  // The record as a read of a coordinator leaves it, then shown: PAN ID 0x00AB, channels 1
  // and 16, 115200 / none / 1 / 8 with a time-out of 10 ms.
  void ShowReadRecord() {
    ModemInfo& info = Info();
    info.m_serialNumber = L"100000001";
    info.m_macAddress = L"00:1b:c5:0c:60:00:00:01";
    info.m_deviceMode = DeviceMode::COORDINATOR;
    info.m_softwareVersion = L"1.4.2.17";
    info.m_hardwareVersion = L"12";
    info.m_typeDesignation = L"VESK M-2.04.1.001";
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
    m_dlg.ShowDeviceInfo(0);
  }

  TempConfigHome m_home;
  CveskConfigDlg m_dlg;
  QString m_chosen;
  std::vector<bool> m_asked;
};

TEST_F(ProfileMenuTest, SavingNeedsARead) {
  OpenMenu();
  EXPECT_FALSE(MenuActions()[0]->isEnabled());
  EXPECT_TRUE(MenuActions()[1]->isEnabled());
  ShowReadRecord();
  OpenMenu();
  EXPECT_TRUE(MenuActions()[0]->isEnabled());
  // While an operation holds the line, neither.
  m_dlg.m_session->SetControlsEnabled(false);
  OpenMenu();
  EXPECT_FALSE(MenuActions()[0]->isEnabled());
  EXPECT_FALSE(MenuActions()[1]->isEnabled());
  m_dlg.m_session->SetControlsEnabled(true);
}

// The modem's values as read, whatever the form holds now, in the format of veskctl's backup.
TEST_F(ProfileMenuTest, SaveWritesWhatWasRead) {
  ShowReadRecord();
  m_dlg.ItemAs<QLineEdit>(IDC_PAN_ID)->setText("beef");  // edited, not written
  ASSERT_EQ(Info().m_panId, 0xBEEF);
  m_chosen = Path("modem.json");
  MenuActions()[0]->trigger();
  EXPECT_EQ(m_asked, std::vector<bool>{true});
  const std::string text = ReadFileText(m_chosen.toStdString());
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(text.back(), '\n');
  EXPECT_EQ(json::parse(text), json::parse(R"({
    "schema": 1, "kind": "veskctl-profile",
    "identity": {"serialNumber": "100000001", "macAddress": "00:1b:c5:0c:60:00:00:01", "deviceMode": "coordinator",
                 "softwareVersion": "1.4.2.17", "hardwareVersion": "12", "typeDesignation": "VESK M-2.04.1.001"},
    "panId": "00ab", "channels": [1, 16], "channelMask": 67110912,
    "uart": {"baud": 115200, "parity": "none", "stopBits": 1, "dataBits": 8, "timeoutMs": 10}})"));
  EXPECT_EQ(ItemText(m_dlg, IDC_STATUS), "профиль сохранен: " + m_chosen);
  EXPECT_EQ(Info().m_panId, 0xBEEF);  // the record keeps the edit
}

TEST_F(ProfileMenuTest, GroupNeverReadIsSavedAsNull) {
  ShowReadRecord();
  Info().m_portSettingsState = 0;
  m_chosen = Path("modem.json");
  ASSERT_TRUE(m_dlg.SaveProfile(m_chosen));
  EXPECT_EQ(json::parse(ReadFileText(m_chosen.toStdString()))["uart"], json(nullptr));
}

TEST_F(ProfileMenuTest, SaveFailureSaysWhyAndLeavesNoFile) {
  ShowReadRecord();
  const QString path = Path("no-such-folder/modem.json");
  MessageBoxAnswerer answerer(QMessageBox::Ok);
  EXPECT_FALSE(m_dlg.SaveProfile(path));
  ASSERT_EQ(answerer.Count(), 1);
  EXPECT_TRUE(answerer.Text().startsWith("Профиль не сохранен: " + path + ": ")) << answerer.Text().toStdString();
  EXPECT_EQ(answerer.ButtonTexts(), QStringList{"ОК"});
  EXPECT_FALSE(std::filesystem::exists(path.toStdString()));
  EXPECT_EQ(ItemText(m_dlg, IDC_STATUS), QString("чтение параметров завершено"));
}

// Loading on a fresh window: every group changed, as if typed; nothing else in the record.
TEST_F(ProfileMenuTest, LoadFillsTheFormAsTypingWould) {
  m_chosen = Path("router.json");
  WriteFile(m_chosen, BACKUP_PROFILE);
  MenuActions()[1]->trigger();
  EXPECT_EQ(m_asked, std::vector<bool>{false});
  EXPECT_EQ(ItemText(m_dlg, IDC_PAN_ID), QString("1a2b"));
  EXPECT_EQ(ItemText(m_dlg, IDC_MODEM_BAUD), QString("9600"));
  EXPECT_EQ(ItemText(m_dlg, IDC_MODEM_PARITY), QString("нечет"));
  EXPECT_EQ(ItemText(m_dlg, IDC_MODEM_STOP_BITS), QString("2"));
  EXPECT_EQ(ItemText(m_dlg, IDC_MODEM_DATA_BITS), QString("8"));
  EXPECT_EQ(ItemText(m_dlg, IDC_MODEM_TIMEOUT), QString("42"));
  for (int k = 1; k <= CHANNEL_COUNT; ++k)
    EXPECT_EQ(m_dlg.m_channelBox[k - 1]->isChecked(), k == 1 || k == 2 || k == 12) << k;
  EXPECT_EQ(m_dlg.m_channelMask, 0x401800u);
  const ModemInfo& info = Info();
  EXPECT_EQ(info.m_panId, 0x1A2B);
  EXPECT_EQ(info.m_channelList, 0x401800);
  EXPECT_EQ(info.m_portBaud, 8);
  EXPECT_EQ(info.m_portParity, 4);
  EXPECT_EQ(info.m_portStopBits, 2);
  EXPECT_EQ(info.m_portDataBits, 1);
  EXPECT_EQ(info.m_portTimeout, 42);
  EXPECT_EQ(info.m_panIdState, STATE_CHANGED);
  EXPECT_EQ(info.m_channelListState, STATE_CHANGED);
  EXPECT_EQ(info.m_portSettingsState, STATE_CHANGED);
  EXPECT_TRUE(info.m_serialNumber.empty());  // the identity is the modem's, not the file's
  EXPECT_EQ(ItemText(m_dlg, IDC_SERIAL_NUMBER), QString());
  EXPECT_EQ(ItemText(m_dlg, IDC_STATUS), "профиль загружен в форму: " + m_chosen);
}

// After a read, a group the profile gives as the modem has it stays unchanged, as typing the
// same value would leave it; the others are marked; groups the profile leaves out stay.
TEST_F(ProfileMenuTest, LoadAfterReadMarksOnlyWhatDiffers) {
  ShowReadRecord();
  m_chosen = Path("partial.json");
  WriteFile(m_chosen, R"({"panId": "00ab", "channels": [3]})");
  ASSERT_TRUE(m_dlg.LoadProfile(m_chosen));
  EXPECT_EQ(Info().m_panIdState, STATE_KNOWN);
  EXPECT_EQ(Info().m_channelList, 0x2000);
  EXPECT_EQ(Info().m_channelListState, STATE_KNOWN | STATE_CHANGED);
  EXPECT_EQ(Info().m_portSettingsState, STATE_KNOWN);
  EXPECT_EQ(ItemText(m_dlg, IDC_MODEM_TIMEOUT), QString("10"));
}

struct BadProfile {
  const char* name;
  const char* content;  // nullptr: a folder in its place
  const char* reason;   // after "Профиль не загружен: <path>: "
};

const BadProfile BAD_PROFILES[] = {
    {"Folder", nullptr, "не обычный файл"},
    {"NothingToLoad", R"({"identity": {"serialNumber": "100000002"}})",
     "нет ни PAN ID, ни каналов, ни настроек интерфейса"},
    // The same texts as veskctl's for the same values.
    {"BadPanId", R"({"panId": "xyz"})",
     "\"panId\": значение panId некорректно; PAN ID — четыре шестнадцатеричные цифры, от 0000 до ffff (например "
     "1a2b)"},
    {"ChannelOutOfRange", R"({"channels": [0, 17]})",
     "\"channels\": ошибка в списке частотных диапазонов; каналы от 1 до 16 через запятую, подряд идущие — через "
     "дефис (например 1,5,11 или 1-4,9), или all"},
    {"BadTimeout", R"({"uart": {"timeoutMs": 256}})",
     "\"uart.timeoutMs\": ошибка в значении таймаута порта; таймаут — целое число миллисекунд от 0 до 255"},
    {"NotJson", "{\n  \"panId\": \"00ab\",\n  \"channels\": [1,]\n}\n", "строка 3, столбец 18: это не JSON"},
    {"MaskBeyondTheChannels", R"({"channelMask": 1})", "\"channelMask\": ошибка в списке частотных диапазонов"},
    {"NotAnObject", "[1, 2]", "ожидается объект JSON, как его печатает read --json"},
};

TEST_F(ProfileMenuTest, BadProfileSaysWhyAndChangesNothing) {
  ShowReadRecord();
  for (const BadProfile& bad : BAD_PROFILES) {
    SCOPED_TRACE(bad.name);
    const QString path = Path(bad.name);
    if (bad.content)
      WriteFile(path, bad.content);
    else
      std::filesystem::create_directory(path.toStdString());
    MessageBoxAnswerer answerer(QMessageBox::Ok);
    EXPECT_FALSE(m_dlg.LoadProfile(path));
    ASSERT_EQ(answerer.Count(), 1);
    EXPECT_EQ(answerer.Text(), "Профиль не загружен: " + path + ": " + QString::fromUtf8(bad.reason));
    EXPECT_EQ(answerer.Caption(), QString("veskConfig"));
    EXPECT_EQ(Info().m_panId, 0xAB);
    EXPECT_EQ(Info().m_channelList, 0x800 | 0x4000000);
    EXPECT_EQ(Info().m_panIdState | Info().m_channelListState | Info().m_portSettingsState, STATE_KNOWN);
    EXPECT_EQ(ItemText(m_dlg, IDC_PAN_ID), QString("00ab"));
  }
}

TEST_F(ProfileMenuTest, ProfileTooLargeIsNotRead) {
  const QString path = Path("large.json");
  WriteFile(path, std::string(1024 * 1024 + 1, ' '));
  MessageBoxAnswerer answerer(QMessageBox::Ok);
  EXPECT_FALSE(m_dlg.LoadProfile(path));
  EXPECT_EQ(answerer.Text(), "Профиль не загружен: " + path + ": больше 1 МиБ");
}

TEST_F(ProfileMenuTest, FifoIsRefusedWithoutWaiting) {
  const QString path = Path("fifo.json");
  ASSERT_EQ(::mkfifo(path.toStdString().c_str(), 0600), 0);
  MessageBoxAnswerer answerer(QMessageBox::Ok);
  EXPECT_FALSE(m_dlg.LoadProfile(path));
  EXPECT_EQ(answerer.Text(), "Профиль не загружен: " + path + ": не обычный файл");
}

// The keys of the profile entries, shown beside them in the menu and held by the window, so
// that they work from any control with the menu closed.
TEST_F(ProfileMenuTest, KeysSaveAndLoadFromTheWindow) {
  const QList<QAction*> actions = MenuActions();
  EXPECT_EQ(actions[0]->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));
  EXPECT_EQ(actions[0]->shortcut().toString(), QString("Ctrl+S"));
  EXPECT_EQ(actions[1]->shortcut().toString(), QString("Ctrl+O"));
  EXPECT_TRUE(m_dlg.actions().contains(actions[0]));
  EXPECT_TRUE(m_dlg.actions().contains(actions[1]));
  m_dlg.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&m_dlg));

  // Nothing read yet: Ctrl+S asks for no file; Ctrl+O, typed in the PAN ID field, does.
  QTest::keyClick(&m_dlg, Qt::Key_S, Qt::ControlModifier);
  EXPECT_TRUE(m_asked.empty());
  m_chosen = Path("router.json");
  WriteFile(m_chosen, BACKUP_PROFILE);
  QTest::keyClick(m_dlg.Item(IDC_PAN_ID), Qt::Key_O, Qt::ControlModifier);
  EXPECT_EQ(m_asked, std::vector<bool>{false});
  EXPECT_EQ(ItemText(m_dlg, IDC_PAN_ID), QString("1a2b"));
  EXPECT_EQ(ItemText(m_dlg, IDC_STATUS), "профиль загружен в форму: " + m_chosen);

  ShowReadRecord();
  m_chosen = Path("saved.json");
  QTest::keyClick(m_dlg.Item(IDC_READ), Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(m_asked, (std::vector<bool>{false, true}));
  EXPECT_EQ(ItemText(m_dlg, IDC_STATUS), "профиль сохранен: " + m_chosen);
  EXPECT_EQ(json::parse(ReadFileText(m_chosen.toStdString()))["panId"], "00ab");
}

// While an operation holds the line the keys do nothing, as the entries are disabled; they
// work again when the controls come back.
TEST_F(ProfileMenuTest, KeysDoNothingWhileAnOperationRuns) {
  ShowReadRecord();
  m_dlg.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&m_dlg));
  m_dlg.m_session->SetControlsEnabled(false);
  EXPECT_FALSE(MenuActions()[0]->isEnabled());
  EXPECT_FALSE(MenuActions()[1]->isEnabled());
  QTest::keyClick(&m_dlg, Qt::Key_S, Qt::ControlModifier);
  QTest::keyClick(&m_dlg, Qt::Key_O, Qt::ControlModifier);
  EXPECT_TRUE(m_asked.empty());
  m_dlg.m_session->SetControlsEnabled(true);
  QTest::keyClick(&m_dlg, Qt::Key_O, Qt::ControlModifier);
  QTest::keyClick(&m_dlg, Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(m_asked, (std::vector<bool>{false, true}));
}

// Every entry of the window menu has an access key of its own.
TEST_F(ProfileMenuTest, EveryEntryHasItsOwnAccessKey) {
  QSet<QChar> keys;
  int entries = 0;
  for (QAction* action : MenuActions()) {
    if (action->isSeparator()) continue;
    ++entries;
    const QString text = action->text();
    SCOPED_TRACE(text.toStdString());
    ASSERT_EQ(text.count('&'), 1);
    const qsizetype at = text.indexOf('&');
    ASSERT_LT(at + 1, text.size());
    EXPECT_TRUE(text[at + 1].isLetter());
    keys.insert(text[at + 1].toLower());
  }
  EXPECT_EQ(entries, 4);
  EXPECT_EQ(keys.size(), entries);
}

// The window's own file dialog is what the key opens, with the entry's caption.
TEST(ProfileMenuKeyTest, CtrlOOpensTheLoadDialog) {
  TempConfigHome home;
  CveskConfigDlg dlg;
  dlg.show();
  dlg.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
  QString title;
  QTimer::singleShot(0, [&] {
    WaitFor([] { return qobject_cast<QFileDialog*>(QApplication::activeModalWidget()) != nullptr; });
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (!dialog) return;
    title = dialog->windowTitle();
    dialog->reject();
  });
  QTest::keyClick(&dlg, Qt::Key_O, Qt::ControlModifier);
  EXPECT_EQ(title, QString("Загрузить профиль"));
  EXPECT_EQ(ItemText(dlg, IDC_STATUS), QString("..."));
}

TEST_F(ProfileMenuTest, NoFileChosenDoesNothing) {
  ShowReadRecord();
  MenuActions()[0]->trigger();
  MenuActions()[1]->trigger();
  EXPECT_EQ(m_asked, (std::vector<bool>{true, false}));
  EXPECT_EQ(ItemText(m_dlg, IDC_STATUS), QString("чтение параметров завершено"));
}

}  // namespace
