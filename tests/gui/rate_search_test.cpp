// A modem that does not answer: the hint after the status text, and the window menu's search
// for the line rate, against vesksim on a pseudo-terminal (vesksim is deaf at line settings
// other than its interface's).
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <fstream>
#include <nlohmann/json.hpp>

#include "resources/resource_ids.h"
#include "settings/connection_settings.h"
#include "settings/registry.h"
#include "sim_window_fixture.h"

namespace {

const QString SILENT_HINT_SUFFIX =
    ".\nПроверьте питание модема и кабель, а также скорость линии: скорость, на которой модем отвечает, "
    "найдет пункт «Найти скорость модема» контекстного меню (щелчок правой кнопкой мыши в окне).";

class RateSearchTest : public SimWindowTest {
 protected:
  // vesksim with its interface at 9600 8N1 (its state file changed before the start); the PC
  // side at 115200 8N1 as the fixture chooses.
  void StartModemAt9600(const std::vector<std::string>& options = {}) {
    const std::string state = m_home.Path() + "/com" + std::to_string(SIM_COM) + ".json";
    ASSERT_TRUE(m_sim.Start(SIM_COM, state)) << m_sim.Error();
    m_sim.Stop();
    nlohmann::json j = nlohmann::json::parse(ReadFileText(state));
    j["uart"]["baudCode"] = 8;  // 9600
    std::ofstream(state) << j.dump(2);
    StartWith(options);
  }
  QAction* MenuEntry(const QString& text) {
    for (QAction* action : Main().findChild<QMenu*>()->actions())
      if (action->text() == text) return action;
    return nullptr;
  }
  QAction* SearchEntry() { return MenuEntry("&Найти скорость модема"); }
  bool Idle() { return Main().m_session->m_readerIdle == 1 && IsEnabled(Main(), IDC_READ); }
  QString ComboText(int id) { return Main().ItemAs<QComboBox>(id)->currentText(); }
  QString StatusTip() { return Main().ItemAs<QLabel>(IDC_STATUS)->toolTip(); }
};

// A read the modem leaves unanswered: the failure in the status line, and what to try as its
// tooltip, with the line settings of the read; no box of its own.
TEST_F(RateSearchTest, SilentModemGetsTheHint) {
  StartWith({"--silent", "0x0A"});
  MessageBoxAnswerer answerer(QMessageBox::Ok);
  Click(Main(), IDC_READ);
  ASSERT_TRUE(WaitFor([&] { return !StatusTip().isEmpty() && Idle(); }, 30000)) << Status().toStdString();
  EXPECT_EQ(Status(), QString("ошибка чтения: нет ответа на команду чтения серийного номера"));
  EXPECT_EQ(StatusTip(), "Модем не ответил на 115200 8N1" + SILENT_HINT_SUFFIX);
  QTest::qWait(50);
  EXPECT_EQ(answerer.Count(), 0);
}

// The same for a modem that listens at another rate; a read that works leaves no hint.
TEST_F(RateSearchTest, HintNamesTheSettingsOfTheReadAndOnlyAfterSilence) {
  StartModemAt9600();
  Main().ItemAs<QComboBox>(IDC_COM_STOP_BITS)->setCurrentIndex(1);
  Click(Main(), IDC_READ);
  ASSERT_TRUE(WaitFor([&] { return !StatusTip().isEmpty() && Idle(); }, 30000)) << Status().toStdString();
  EXPECT_EQ(StatusTip(), "Модем не ответил на 115200 8N2" + SILENT_HINT_SUFFIX);

  Main().ItemAs<QComboBox>(IDC_COM_BAUD)->setCurrentIndex(3);  // 9600
  Main().ItemAs<QComboBox>(IDC_COM_STOP_BITS)->setCurrentIndex(0);
  Click(Main(), IDC_READ);
  ASSERT_TRUE(WaitFor([&] { return Status() == "чтение параметров завершено"; }, 30000)) << Status().toStdString();
  EXPECT_EQ(StatusTip(), QString());
}

// The search finds vesksim's 9600 after the three tries at 115200, sets the connection lists
// to it and stores them; a read then works. While it runs, the window menu's entries and
// their keys do nothing.
TEST_F(RateSearchTest, SearchFindsTheModemsRateAndChoosesIt) {
  StartModemAt9600();
  QStringList texts;
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    if (texts.isEmpty() || texts.back() != Status()) texts << Status();
  });
  watch.start(5);
  Main().activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&Main()));
  QAction* entry = SearchEntry();
  ASSERT_NE(entry, nullptr);
  std::vector<bool> asked;
  Main().m_chooseProfileFile = [&](bool forSaving) {
    asked.push_back(forSaving);
    return QString();
  };
  entry->trigger();
  // The search holds the line: the controls and the menu's entries are off, the keys dead.
  EXPECT_FALSE(IsEnabled(Main(), IDC_READ));
  EXPECT_FALSE(entry->isEnabled());
  QTest::keyClick(&Main(), Qt::Key_O, Qt::ControlModifier);
  QTest::keyClick(&Main(), Qt::Key_S, Qt::ControlModifier);
  EXPECT_TRUE(asked.empty());

  ASSERT_TRUE(WaitFor([&] { return Idle(); }, 60000)) << Status().toStdString();
  EXPECT_EQ(Status(), QString("модем ответил на 9600 8N1, параметры соединения установлены"));
  EXPECT_TRUE(texts.contains("поиск скорости модема: 115200 8N1")) << texts.join('|').toStdString();
  EXPECT_TRUE(texts.contains("поиск скорости модема: 9600 8N1")) << texts.join('|').toStdString();
  EXPECT_EQ(ComboText(IDC_COM_BAUD), QString("9600"));
  EXPECT_EQ(ComboText(IDC_COM_PARITY), QString("нет"));
  EXPECT_EQ(ComboText(IDC_COM_DATA_BITS), QString("8"));
  EXPECT_EQ(ComboText(IDC_COM_STOP_BITS), QString("1"));
  EXPECT_EQ(Main().m_portCombo->currentText(), QString("COM5"));
  const ConnectionChoice stored = LoadConnectionChoice(*MakeSystemRegistry());
  EXPECT_EQ(stored.line.baudRate, 9600u);
  EXPECT_EQ(stored.parityIndex, 0);
  EXPECT_TRUE(entry->isEnabled());
  QTest::keyClick(&Main(), Qt::Key_O, Qt::ControlModifier);
  EXPECT_EQ(asked, std::vector<bool>{false});

  Click(Main(), IDC_READ);
  ASSERT_TRUE(WaitFor([&] { return Status() == "чтение параметров завершено"; }, 30000)) << Status().toStdString();
}

// No modem at any rate: the status says so and what to look at; the lists stay as they were.
TEST_F(RateSearchTest, SearchWithoutAnswerSaysSoAndChangesNothing) {
  StartWith({"--silent", "0x0A"});
  Main().ItemAs<QComboBox>(IDC_COM_BAUD)->setCurrentIndex(5);  // 19200
  SearchEntry()->trigger();
  ASSERT_TRUE(WaitFor([&] { return Idle(); }, 60000)) << Status().toStdString();
  EXPECT_EQ(Status(), QString("модем не ответил ни на одной скорости: проверьте питание модема и кабель"));
  EXPECT_EQ(ComboText(IDC_COM_BAUD), QString("19200"));
}

// A port that cannot be opened: the opening's failure text, nothing tried.
TEST_F(RateSearchTest, SearchOnAMissingPortSaysItCannotOpenIt) {
  StartWithoutModem();
  SearchEntry()->trigger();
  ASSERT_TRUE(WaitFor([&] { return Idle(); }, 30000)) << Status().toStdString();
  EXPECT_EQ(Status(), QString("Невозможно открыть порт COM77 / ошибка"));
}

}  // namespace
