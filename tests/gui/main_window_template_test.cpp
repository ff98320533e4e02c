// The main window as built from template 102: every control at its place, with its caption,
// items and accessible name.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QStyle>
#include <QStyleOptionButton>
#include <algorithm>
#include <cstdlib>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/about_dlg.h"
#include "app/veskconfig_dlg.h"
#include "gui_test_support.h"
#include "modem/modem_info.h"
#include "resources/string_table.h"
#include "resources/resource_ids.h"

namespace {

// Picks the widget type a control must have and which checks apply to it.
enum class Kind { ReadOnlyEdit, Edit, CheckBox, Combo, Button, Label };

// One control of the template: its ID, kind, expected text and rectangle in dialog units.
struct ExpectedControl {
  int id;
  Kind kind;
  const char* text;  // caption, or the label naming a field
  int x, y, cx, cy;  // dialog units; a combo box's cy is its closed height (13)
};

// Taken from the window's layout table.
const ExpectedControl MAIN_CONTROLS[] = {
    {IDC_TYPE_DESIGNATION, Kind::ReadOnlyEdit, "Тип", 83, 14, 110, 13},
    {IDC_SERIAL_NUMBER, Kind::ReadOnlyEdit, "Серийный номер", 83, 31, 110, 13},
    {IDC_MAC_ADDRESS, Kind::ReadOnlyEdit, "MAC-адрес", 83, 47, 110, 13},
    {IDC_DEVICE_MODE, Kind::ReadOnlyEdit, "Режим работы", 83, 63, 110, 13},
    {IDC_SOFTWARE_VERSION, Kind::ReadOnlyEdit, "Версия ПО", 83, 79, 110, 13},
    {IDC_HARDWARE_VERSION, Kind::ReadOnlyEdit, "Версия АП", 83, 95, 110, 13},
    {IDC_PAN_ID, Kind::Edit, "PAN ID", 255, 14, 48, 13},
    {IDC_CHANNEL_1, Kind::CheckBox, "1", 245, 49, 24, 10},
    {IDC_CHANNEL_2, Kind::CheckBox, "2", 273, 49, 24, 10},
    {ChannelBoxId(3), Kind::CheckBox, "3", 300, 49, 24, 10},
    {ChannelBoxId(4), Kind::CheckBox, "4", 327, 49, 24, 10},
    {ChannelBoxId(5), Kind::CheckBox, "5", 245, 65, 24, 10},
    {ChannelBoxId(8), Kind::CheckBox, "8", 327, 65, 24, 10},
    {ChannelBoxId(9), Kind::CheckBox, "9", 245, 81, 24, 10},
    {ChannelBoxId(12), Kind::CheckBox, "12", 327, 81, 24, 10},
    {ChannelBoxId(13), Kind::CheckBox, "13", 245, 97, 24, 10},
    {ChannelBoxId(16), Kind::CheckBox, "16", 327, 97, 24, 10},
    {IDC_ALL_CHANNELS, Kind::CheckBox, "Все", 361, 97, 24, 8},
    {IDC_MODEM_BAUD, Kind::Combo, "Скорость", 83, 135, 53, 13},
    {IDC_MODEM_PARITY, Kind::Combo, "Четность", 83, 151, 53, 13},
    {IDC_MODEM_STOP_BITS, Kind::Combo, "Стоповых бит", 83, 167, 53, 13},
    {IDC_MODEM_DATA_BITS, Kind::Combo, "Бит данных", 83, 183, 53, 13},
    {IDC_MODEM_TIMEOUT, Kind::Edit, "Таймаут", 83, 199, 41, 13},
    {IDC_COM_PORT, Kind::Combo, "Порт", 290, 135, 52, 13},
    {IDC_COM_BAUD, Kind::Combo, "Скорость", 290, 151, 52, 13},
    {IDC_COM_PARITY, Kind::Combo, "Четность", 290, 167, 52, 13},
    {IDC_COM_STOP_BITS, Kind::Combo, "Стоповых бит", 290, 183, 52, 13},
    {IDC_COM_DATA_BITS, Kind::Combo, "Бит данных", 290, 199, 52, 13},
    {IDC_MONITOR, Kind::Button, "Мониторинг", 420, 49, 84, 16},
    {IDC_NET_START, Kind::Button, "Старт сети", 420, 73, 84, 16},
    {IDC_INFO_TABLE, Kind::Button, "Таблица модемов", 420, 97, 84, 16},
    {IDC_ADDONS, Kind::Button, "Дополнительно", 420, 121, 84, 16},
    {IDC_READ, Kind::Button, "Прочитать", 420, 180, 84, 16},
    {IDC_WRITE, Kind::Button, "Записать", 420, 204, 84, 16},
    {IDC_STATUS, Kind::Label, "...", 3, 224, 512, 8},
};

// Converts dialog units to pixels, rounding to nearest: x uses a quarter of BaseUnitX per unit and
// y an eighth of BaseUnitY. Width and height are differences of converted edges, so controls that
// touch in dialog units also touch in pixels. With BaseUnitX 7, x 83 gives (581+2)/4 = 145, and
// x+cx 193 gives (1351+2)/4 = 338, so the width is 193.
QRect Pixels(const TemplateDialog& dlg, int x, int y, int cx, int cy) {
  auto px = [&](int du) { return (du * dlg.BaseUnitX() + 2) / 4; };
  auto py = [&](int du) { return (du * dlg.BaseUnitY() + 4) / 8; };
  return QRect(px(x), py(y), px(x + cx) - px(x), py(y + cy) - py(y));
}

// Item texts of a combo box in list order.
QStringList Items(QComboBox* combo) {
  QStringList items;
  for (int i = 0; i < combo->count(); ++i) items << combo->itemText(i);
  return items;
}

// m_home comes before m_dlg, so the dialog reads its settings from the temporary config home.
class MainWindowTemplateTest : public ::testing::Test {
 protected:
  TempConfigHome m_home;
  CveskConfigDlg m_dlg;
};

// The window is 516×234 dialog units with a minimize button but no maximize button. It has no
// controls with ID 1 or 2, unlike the About box, whose OK button is control 1.
TEST_F(MainWindowTemplateTest, WindowCaptionSizeAndFont) {
  EXPECT_EQ(m_dlg.windowTitle(), QString("veskConfig v1.0.0.2"));
  EXPECT_GT(m_dlg.BaseUnitX(), 0);
  EXPECT_GT(m_dlg.BaseUnitY(), 0);
  EXPECT_EQ(m_dlg.size(), Pixels(m_dlg, 0, 0, 516, 234).size());
  EXPECT_TRUE(m_dlg.windowFlags() & Qt::WindowMinimizeButtonHint);
  EXPECT_FALSE(m_dlg.windowFlags() & Qt::WindowMaximizeButtonHint);
  EXPECT_FALSE(m_dlg.windowIcon().isNull());
  EXPECT_EQ(m_dlg.Item(1), nullptr);
  EXPECT_EQ(m_dlg.Item(2), nullptr);
}

// A check box must contain the whole indicator that its style draws for it, while staying centred
// on its template rectangle.
TEST_F(MainWindowTemplateTest, EveryCheckBoxShowsItsWholeIndicator) {
  for (const ExpectedControl& c : MAIN_CONTROLS) {
    if (c.kind != Kind::CheckBox) continue;
    SCOPED_TRACE(c.id);
    auto* box = m_dlg.ItemAs<QCheckBox>(c.id);
    QStyleOptionButton option;
    option.initFrom(box);
    option.text = box->text();
    const QRect indicator = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
    EXPECT_TRUE(box->rect().contains(indicator))
        << "indicator " << indicator.y() << "+" << indicator.height() << " in a box " << box->height() << " high";
    // Its middle stays the template's.
    const QRect placed = Pixels(m_dlg, c.x, c.y, c.cx, c.cy);
    // One pixel of tolerance covers the uneven split when growth is odd.
    EXPECT_LE(std::abs(box->geometry().center().y() - placed.center().y()), 1);
  }
}

// Each control is found by ID and must carry that ID in decimal as its object name. The expected
// rectangle starts from the template in pixels.
TEST_F(MainWindowTemplateTest, EveryControlAtItsPlaceWithCaptionAndAccessibleName) {
  for (const ExpectedControl& c : MAIN_CONTROLS) {
    SCOPED_TRACE(c.id);
    QWidget* w = m_dlg.Item(c.id);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->objectName(), QString::number(c.id));
    QRect expected = Pixels(m_dlg, c.x, c.y, c.cx, c.cy);
    if (c.kind == Kind::CheckBox) {
      // Lower than its indicator, a check box grows around its middle to hold it.
      const int indicator = w->style()->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, w);
      // Extra height is split with the smaller half on top. A 10 px box with a 13 px indicator
      // grows by 3: 1 px above and 2 px below.
      const int grow = std::max(0, indicator - expected.height());
      expected.adjust(0, -(grow / 2), 0, grow - grow / 2);
      // Narrower than its text at this font, it grows to the right, into the free space.
      expected.setWidth(std::max(expected.width(), w->sizeHint().width()));
    }
    EXPECT_EQ(w->geometry(), expected);
    // The expected texts are UTF-8 literals, so they are decoded as UTF-8 before comparing.
    const QString text = QString::fromUtf8(c.text);
    // Edits must start empty and have the right read-only state. Combo boxes must not be editable.
    // Every kind except the status label must expose its field label or caption as its accessible
    // name.
    switch (c.kind) {
      case Kind::ReadOnlyEdit:
      case Kind::Edit: {
        auto* edit = qobject_cast<QLineEdit*>(w);
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit->isReadOnly(), c.kind == Kind::ReadOnlyEdit);
        EXPECT_EQ(edit->text(), QString());
        EXPECT_EQ(w->accessibleName(), text);
        break;
      }
      case Kind::Combo: {
        auto* combo = qobject_cast<QComboBox*>(w);
        ASSERT_NE(combo, nullptr);
        EXPECT_FALSE(combo->isEditable());
        EXPECT_EQ(w->accessibleName(), text);
        break;
      }
      case Kind::CheckBox:
        ASSERT_NE(qobject_cast<QCheckBox*>(w), nullptr);
        EXPECT_EQ(qobject_cast<QCheckBox*>(w)->text(), text);
        EXPECT_FALSE(qobject_cast<QCheckBox*>(w)->isChecked());
        EXPECT_EQ(w->accessibleName(), text);
        break;
      case Kind::Button:
        ASSERT_NE(qobject_cast<QPushButton*>(w), nullptr);
        EXPECT_EQ(qobject_cast<QPushButton*>(w)->text(), text);
        EXPECT_EQ(w->accessibleName(), text);
        break;
      case Kind::Label:
        ASSERT_NE(qobject_cast<QLabel*>(w), nullptr);
        EXPECT_EQ(qobject_cast<QLabel*>(w)->text(), text);
        break;
    }
  }
}

// The modem and COM combo boxes carry the same lists in the same order. Only the four
// modem-interface boxes are required to start with no selection (index -1).
TEST_F(MainWindowTemplateTest, ComboBoxItemsInOrderAndModemInterfaceUnselected) {
  const QStringList speeds{"1200", "2400", "4800", "9600", "14400", "19200", "38400", "115200"};
  const QStringList parities{"нет", "чет", "нечет"};
  const QStringList stopBits{"1", "2"};
  const QStringList dataBits{"8", "9"};
  const struct {
    int id;
    QStringList items;
  } lists[] = {{IDC_MODEM_BAUD, speeds},        {IDC_MODEM_PARITY, parities}, {IDC_MODEM_STOP_BITS, stopBits},
               {IDC_MODEM_DATA_BITS, dataBits}, {IDC_COM_BAUD, speeds},       {IDC_COM_PARITY, parities},
               {IDC_COM_STOP_BITS, stopBits},   {IDC_COM_DATA_BITS, dataBits}};
  for (const auto& list : lists) {
    SCOPED_TRACE(list.id);
    EXPECT_EQ(Items(m_dlg.ItemAs<QComboBox>(list.id)), list.items);
  }
  for (int id : {IDC_MODEM_BAUD, IDC_MODEM_PARITY, IDC_MODEM_STOP_BITS, IDC_MODEM_DATA_BITS})
    EXPECT_EQ(ComboIndex(m_dlg, id), -1) << id;
}

// Group titles are compared in child order. The two hidden event fields must be read-only and sit
// in the button column, at x 420 and width 84.
TEST_F(MainWindowTemplateTest, GroupFramesLabelsAndHiddenEventFields) {
  QStringList groups;
  for (QGroupBox* g : m_dlg.findChildren<QGroupBox*>(Qt::FindDirectChildrenOnly)) groups << g->title();
  EXPECT_EQ(groups,
            (QStringList{"Модем", "Сетевые параметры", "Настройки интерфейса модема", "Параметры подключения"}));
  QStringList labels;
  for (QLabel* l : m_dlg.findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) labels << l->text();
  EXPECT_TRUE(labels.contains("Частотные каналы"));
  EXPECT_TRUE(labels.contains("0-255 мс"));
  for (int id : {IDC_LAST_START_EVENT, IDC_LAST_ERROR_EVENT}) {
    auto* field = m_dlg.ItemAs<QLineEdit>(id);
    ASSERT_NE(field, nullptr);
    EXPECT_TRUE(field->isHidden());
    EXPECT_TRUE(field->isReadOnly());
    EXPECT_EQ(field->geometry(), Pixels(m_dlg, 420, id == IDC_LAST_START_EVENT ? 14 : 31, 84, 13));
  }
}

// A finished dialog: no two visible controls overlap (group frames aside) and each lies inside
// the window and, when framed, inside its frame.
TEST_F(MainWindowTemplateTest, NoVisibleControlsOverlap) {
  // isVisible is false until the window is shown, so the window must be shown before visible
  // controls are collected.
  m_dlg.show();
  QList<QWidget*> controls;
  QList<QGroupBox*> frames = m_dlg.findChildren<QGroupBox*>(Qt::FindDirectChildrenOnly);
  for (QWidget* w : m_dlg.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (w->isVisible() && !qobject_cast<QGroupBox*>(w)) controls << w;
  // Each overlapping pair is reported from both sides, because the inner loop visits every ordered
  // pair.
  for (QWidget* w : controls) {
    EXPECT_TRUE(m_dlg.rect().contains(w->geometry())) << w->objectName().toStdString();
    for (QWidget* other : controls)
      if (w != other && w->geometry().intersects(other->geometry()))
        ADD_FAILURE() << "overlap: " << w->objectName().toStdString() << " "
                      << w->property("text").toString().toStdString() << " / " << other->objectName().toStdString()
                      << " " << other->property("text").toString().toStdString();
  }
  // Labels wide enough for their text.
  for (QLabel* l : m_dlg.findChildren<QLabel*>()) {
    // This label search includes nested children; only the status line is skipped.
    if (l->objectName() != QString::number(IDC_STATUS)) {
      EXPECT_LE(l->fontMetrics().horizontalAdvance(l->text()), l->width()) << l->text().toStdString();
    }
  }
}

// The About box is 286×63 dialog units. Control 1 is the default OK button, and the label carrying
// a picture has its top-left corner at 14,14.
TEST(AboutBoxTemplateTest, CaptionTextIconAndOkButton) {
  CAboutDlg about;
  EXPECT_EQ(about.windowTitle(), QString("О программе"));
  EXPECT_EQ(about.size(), Pixels(about, 0, 0, 286, 63).size());
  auto* ok = about.ItemAs<QPushButton>(1);
  ASSERT_NE(ok, nullptr);
  EXPECT_EQ(ok->text(), QString("ОК"));
  EXPECT_TRUE(ok->isDefault());
  EXPECT_EQ(ok->geometry(), Pixels(about, 229, 42, 50, 14));
  QStringList texts;
  bool hasIcon = false;
  for (QLabel* l : about.findChildren<QLabel*>()) {
    texts << l->text();
    if (!l->pixmap().isNull()) {
      hasIcon = true;
      EXPECT_EQ(l->pos(), Pixels(about, 14, 14, 0, 0).topLeft());
    }
  }
  EXPECT_TRUE(hasIcon);
  EXPECT_TRUE(texts.contains("veskConfig v1.0.0.2, программа конфигурирования модемов VESK"));
}

// String 101 is the About item caption, and an ID with no entry yields an empty string.
TEST(StringTableTest, AboutItemCaption) {
  EXPECT_EQ(std::wstring(LoadResourceString(101)), L"&О программе");
  EXPECT_EQ(std::wstring(LoadResourceString(999)), L"");
}

}  // namespace
