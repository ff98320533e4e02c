/*
 * Helpers shared by the GUI tests. Some read state out of widgets: list rows and cells, the text
 * or index of a main-window control found by its ID, and whether the operation controls of the
 * main, network and table windows are all enabled or all disabled. WaitFor keeps the event loop
 * running while a test waits on a condition. MessageBoxAnswerer polls on a 10 ms timer for a modal
 * QMessageBox and clicks a chosen button. Because the box runs its own loop, the answerer must
 * exist before the call that opens the box. StyleWithButtonIcons swaps the application style for
 * the lifetime of the object and restores it by name afterwards.
 */
#include "gui_test_support.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QElapsedTimer>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QTest>

#include "app/veskconfig_dlg.h"
#include "resources/resource_ids.h"
#include "windows/vesk_addons_dlg.h"
#include "windows/vesk_info_table_dlg.h"

// Counts only top-level rows, because rowCount is called with the default parent.
int RowCount(const QAbstractItemView* list) { return list->model()->rowCount(); }

QString CellText(const QAbstractItemView* list, int row, int column) {
  const QAbstractItemModel* model = list->model();
  return model->data(model->index(row, column)).toString();
}

// The condition is checked before any waiting, so a condition that already holds returns at once
// without processing events. The timeout is checked only after a failed check, so the wait can run
// up to one 10 ms step past timeoutMs.
bool WaitFor(const std::function<bool()>& condition, int timeoutMs) {
  QElapsedTimer timer;
  timer.start();
  while (!condition()) {
    if (timer.elapsed() > timeoutMs) return false;
    QTest::qWait(10);
  }
  return true;
}

// Polling starts as soon as the object is built and runs every 10 ms from the event loop of
// whatever modal box is running. The lambda captures this, and the destructor stops the timer.
MessageBoxAnswerer::MessageBoxAnswerer(QMessageBox::StandardButton answer) : m_answer(answer) {
  QObject::connect(&m_timer, &QTimer::timeout, [this] { Poll(); });
  m_timer.start(10);
}

MessageBoxAnswerer::~MessageBoxAnswerer() { m_timer.stop(); }

// Each tick that finds a visible modal QMessageBox counts it again and overwrites the caption,
// text and button list with that box's values. If the box has no button for m_answer, nothing is
// clicked, and the same box is counted again on the next tick.
void MessageBoxAnswerer::Poll() {
  auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
  if (!box || !box->isVisible()) return;
  ++m_count;
  m_answered = true;
  m_caption = box->windowTitle();
  m_text = box->text();
  m_buttons.clear();
  m_buttonsWithIcon = 0;
  for (QAbstractButton* b : box->buttons()) {
    m_buttons << b->text();
    if (!b->icon().isNull()) ++m_buttonsWithIcon;
  }
  QAbstractButton* button = box->button(m_answer);
  if (button) QTest::mouseClick(button, Qt::LeftButton);
}

namespace {

// Answers 1 only for the hint that puts icons on dialog button-box buttons. Every other hint goes
// to the wrapped base style.
class ButtonIconsProxy : public QProxyStyle {
 public:
  using QProxyStyle::QProxyStyle;
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returnData) const override {
    if (hint == SH_DialogButtonBox_ButtonsHaveIcons) return 1;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
  }
};

}  // namespace

// Builds a new style of the current style's name inside the proxy. The destructor sets the style
// back by that name rather than reusing the old style object.
StyleWithButtonIcons::StyleWithButtonIcons() : m_styleName(QApplication::style()->name()) {
  QApplication::setStyle(new ButtonIconsProxy(QStyleFactory::create(m_styleName)));
}

StyleWithButtonIcons::~StyleWithButtonIcons() { QApplication::setStyle(m_styleName); }

// The casts run in a fixed order. A missing ID or an unknown widget type yields a placeholder
// naming the ID, so a failed comparison shows which control was asked for.
QString ItemText(CveskConfigDlg& dlg, int id) {
  QWidget* w = dlg.Item(id);
  if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();
  if (auto* l = qobject_cast<QLabel*>(w)) return l->text();
  if (auto* c = qobject_cast<QComboBox*>(w)) return c->currentText();
  if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->text();
  return QStringLiteral("<no control %1>").arg(id);
}

// The cast result is used without a check, so the ID must name a QComboBox.
int ComboIndex(CveskConfigDlg& dlg, int id) { return dlg.ItemAs<QComboBox>(id)->currentIndex(); }

// Checks a fixed subset of controls across the three windows and returns false at the first
// control whose state differs from enabled. The network and table windows must already exist.
bool OperationControlsAre(CveskConfigDlg& main, bool enabled) {
  const auto same = [enabled](TemplateDialog& window, int id) { return window.Item(id)->isEnabled() == enabled; };
  for (int id : {IDC_READ, IDC_WRITE, IDC_MONITOR, IDC_NET_START, IDC_ADDONS, IDC_INFO_TABLE, IDC_PAN_ID})
    if (!same(main, id)) return false;
  for (int id : {IDC_BRIDGE_SET, IDC_NET_READ})
    if (!same(*main.m_addons, id)) return false;
  for (int id : {IDC_TABLE_REFRESH, IDC_ROUTER_LIST})
    if (!same(*main.m_infoTable, id)) return false;
  return true;
}
