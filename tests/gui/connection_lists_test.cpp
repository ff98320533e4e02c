// The connection lists of the main window: ports of the COM-name map, the last choices
// restored at start, each user choice stored at once and only that.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QTest>
#include <filesystem>
#include <memory>

#include "app/port_list_delegate.h"
#include "app/port_tool_tip.h"
#include "app/veskconfig_dlg.h"
#include "gui_test_support.h"
#include "linked_pty.h"
#include "resources/resource_ids.h"
#include "session/session.h"

namespace {

QStringList Items(QComboBox* combo) {
  QStringList items;
  for (int i = 0; i < combo->count(); ++i) items << combo->itemText(i);
  return items;
}

// Chooses an item the way a user does, with the keyboard on the closed list.
void ChooseByKeyboard(QComboBox* combo, const QString& text) {
  combo->setFocus();
  QTest::keyClick(combo, Qt::Key_Home);
  for (int i = 0; i < combo->count() && combo->currentText() != text; ++i) QTest::keyClick(combo, Qt::Key_Down);
}

// The ports of the lists that the test linked (the machine may have real ones as well).
QStringList LinkedItems(QComboBox* combo, const QStringList& linked) {
  QStringList items;
  for (const QString& item : Items(combo))
    if (linked.contains(item)) items << item;
  return items;
}

class ConnectionListsTest : public ::testing::Test {
 protected:
  std::unique_ptr<CveskConfigDlg> OpenWindow() {
    auto dlg = std::make_unique<CveskConfigDlg>();
    dlg->show();
    return dlg;
  }
  TempConfigHome m_home;
};

TEST_F(ConnectionListsTest, DefaultsWithoutStoredChoices) {
  LinkedPty com5(m_home.Path(), 5), com1(m_home.Path(), 1), com3(m_home.Path(), 3);
  auto dlg = OpenWindow();
  EXPECT_EQ(LinkedItems(dlg->m_portCombo, {"COM1", "COM3", "COM5"}), (QStringList{"COM1", "COM3", "COM5"}));
  EXPECT_EQ(dlg->m_portCombo->currentText(), QString("COM1"));
  EXPECT_EQ(ComboIndex(*dlg, IDC_COM_BAUD), 7);
  EXPECT_EQ(ComboIndex(*dlg, IDC_COM_PARITY), 0);
  EXPECT_EQ(ComboIndex(*dlg, IDC_COM_STOP_BITS), 0);
  EXPECT_EQ(ComboIndex(*dlg, IDC_COM_DATA_BITS), 0);
  EXPECT_EQ(m_home.RegistryFileBytes(), "");  // restoring stores nothing
}

TEST_F(ConnectionListsTest, UserChoicesStoredAtOnceAndRestoredNextTime) {
  LinkedPty com1(m_home.Path(), 1), com5(m_home.Path(), 5);
  {
    auto dlg = OpenWindow();
    ChooseByKeyboard(dlg->m_portCombo, "COM5");
    EXPECT_NE(m_home.RegistryFileBytes().find("\"lastComPort\"=hex(1):43,4f,4d,35,00,00,00,00"), std::string::npos)
        << m_home.RegistryFileBytes();
    EXPECT_EQ(m_home.RegistryFileBytes().find("lastComParity"), std::string::npos);
    ChooseByKeyboard(dlg->ItemAs<QComboBox>(IDC_COM_PARITY), "нечет");
    EXPECT_NE(m_home.RegistryFileBytes().find("\"lastComParity\"=dword:00000002"), std::string::npos);
    ChooseByKeyboard(dlg->ItemAs<QComboBox>(IDC_COM_BAUD), "1200");
    EXPECT_NE(m_home.RegistryFileBytes().find("\"lastComSpeed\"=dword:00000000"), std::string::npos);
  }
  auto dlg = OpenWindow();
  EXPECT_EQ(dlg->m_portCombo->currentText(), QString("COM5"));
  EXPECT_EQ(ComboIndex(*dlg, IDC_COM_PARITY), 2);
  EXPECT_EQ(ComboIndex(*dlg, IDC_COM_BAUD), 0);
  // Values never chosen read as missing: first item.
  EXPECT_EQ(ComboIndex(*dlg, IDC_COM_STOP_BITS), 0);
  EXPECT_EQ(ComboIndex(*dlg, IDC_COM_DATA_BITS), 0);
}

TEST_F(ConnectionListsTest, StoredPortNotPresentLeavesNoSelection) {
  {
    LinkedPty com207(m_home.Path(), 207);
    auto dlg = OpenWindow();
    ChooseByKeyboard(dlg->m_portCombo, "COM207");
    EXPECT_EQ(dlg->m_portCombo->currentText(), QString("COM207"));
  }
  std::filesystem::remove(m_home.Path() + "/veskConfig/dosdevices/com207");
  LinkedPty com208(m_home.Path(), 208);
  auto dlg = OpenWindow();
  EXPECT_TRUE(Items(dlg->m_portCombo).contains("COM208"));
  EXPECT_FALSE(Items(dlg->m_portCombo).contains("COM207"));
  EXPECT_EQ(dlg->m_portCombo->currentIndex(), -1) << m_home.RegistryFileBytes();
}

// The port list is discovered again each time it opens: a modem plugged in later appears, the
// chosen port stays chosen while it is there, each item names its device, nothing is stored.
TEST_F(ConnectionListsTest, PortListRefreshedWhenItOpens) {
  auto dlg = OpenWindow();
  QComboBox* ports = dlg->m_portCombo;
  ASSERT_FALSE(Items(ports).contains("COM211"));
  auto com211 = std::make_unique<LinkedPty>(m_home.Path(), 211);
  LinkedPty com212(m_home.Path(), 212);
  ports->showPopup();
  ports->hidePopup();
  EXPECT_EQ(LinkedItems(ports, {"COM211", "COM212"}), (QStringList{"COM211", "COM212"}));
  const QString device =
      QString::fromStdString(std::filesystem::canonical(m_home.Path() + "/veskConfig/dosdevices/com212").string());
  EXPECT_EQ(ports->itemData(ports->findText("COM212"), Qt::ToolTipRole).toString(), device);
  ChooseByKeyboard(ports, "COM212");
  ASSERT_EQ(ports->currentText(), QString("COM212"));
  const std::string stored = m_home.RegistryFileBytes();

  // COM211 goes away: COM212 stays chosen at its new place.
  com211.reset();
  std::filesystem::remove(m_home.Path() + "/veskConfig/dosdevices/com211");
  ports->showPopup();
  ports->hidePopup();
  EXPECT_EQ(LinkedItems(ports, {"COM211", "COM212"}), QStringList{"COM212"});
  EXPECT_EQ(ports->currentText(), QString("COM212"));
  EXPECT_EQ(m_home.RegistryFileBytes(), stored);
}

struct ToolTipCase {
  const char* name;
  PortDetails details;
  const char* tip;
};

const ToolTipCase TOOL_TIP_CASES[] = {
    {"NoUsb", {}, "/dev/ttyUSB0"},
    {"UsbWithNames",
     {"", UsbDetails{"0403", "6001", "FTDI", "FT232R USB UART", "A10K3JQ5"}},
     "/dev/ttyUSB0\nFTDI FT232R USB UART (0403:6001)"},
    {"UsbProductOnly",
     {"", UsbDetails{"10c4", "ea60", "", "CP2102 USB to UART", ""}},
     "/dev/ttyUSB0\nCP2102 USB to UART (10c4:ea60)"},
    {"UsbWithoutNames", {"", UsbDetails{"1a86", "7523", "", "", ""}}, "/dev/ttyUSB0\n(1a86:7523)"},
};

struct LabelCase {
  const char* name;
  const char* device;
  PortDetails details;
  const char* label;
};

const LabelCase LABEL_CASES[] = {
    {"DevicePath", "/dev/ttyS0", {}, "COM3 — /dev/ttyS0"},
    {"UsbProduct",
     "/dev/ttyUSB0",
     {"", UsbDetails{"0403", "6001", "FTDI", "FT232R USB UART", "A1"}},
     "COM3 — FT232R USB UART"},
    {"UsbWithoutProduct", "/dev/ttyUSB0", {"", UsbDetails{"1a86", "7523", "QinHeng", "", ""}}, "COM3 — /dev/ttyUSB0"},
    {"NoDevicePath", "", {}, "COM3"},
};

TEST(PortListLabelTest, NameThenTheProductOrThePath) {
  for (const LabelCase& c : LABEL_CASES) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(QString::fromStdWString(PortListLabel(L"COM3", c.device, c.details)), QString::fromUtf8(c.label));
  }
}

// The open list shows which device each port is; the item's text, what the closed list shows,
// what is chosen and what is stored stay the port's name.
TEST_F(ConnectionListsTest, OpenListNamesTheDeviceTheChoiceStaysTheName) {
  LinkedPty com213(m_home.Path(), 213);
  auto dlg = OpenWindow();
  QComboBox* ports = dlg->m_portCombo;
  ports->showPopup();
  ports->hidePopup();
  const int index = ports->findText("COM213");
  ASSERT_GE(index, 0);
  const QString device =
      QString::fromStdString(std::filesystem::canonical(m_home.Path() + "/veskConfig/dosdevices/com213").string());
  ASSERT_NE(dynamic_cast<PortListDelegate*>(ports->view()->itemDelegate()), nullptr);
  const QModelIndex item = ports->model()->index(index, 0);
  EXPECT_EQ(PortListDelegate::ShownText(item), "COM213 — " + device);
  EXPECT_EQ(ports->itemText(index), QString("COM213"));
  // The entry of network ports shows its own text.
  const QModelIndex entry = ports->model()->index(ports->count() - 1, 0);
  EXPECT_EQ(PortListDelegate::ShownText(entry), QString("Сетевой порт…"));

  ChooseByKeyboard(ports, "COM213");
  EXPECT_EQ(ports->currentText(), QString("COM213"));
  EXPECT_EQ(dlg->ChosenPort().name, L"COM213");
  EXPECT_NE(m_home.RegistryFileBytes().find(R"("lastComPort"=hex(1):43,4f,4d,32,31,33,00,00,00,00,00,00)"),
            std::string::npos)
      << m_home.RegistryFileBytes();
  // Opened again, the list keeps the label and the choice.
  ports->showPopup();
  ports->hidePopup();
  EXPECT_EQ(ports->currentText(), QString("COM213"));
  EXPECT_EQ(PortListDelegate::ShownText(ports->model()->index(ports->currentIndex(), 0)), "COM213 — " + device);
}

TEST(PortToolTipTest, DeviceThenTheUsbAdapter) {
  for (const ToolTipCase& c : TOOL_TIP_CASES) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(QString::fromStdWString(PortToolTip("/dev/ttyUSB0", c.details)), QString::fromUtf8(c.tip));
  }
}

}  // namespace
