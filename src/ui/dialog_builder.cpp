#include "ui/dialog_builder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QTreeWidget>

#include <algorithm>

#include "resources/app_icon.h"
#include "resources/resource_ids.h"
#include "ui/drop_down_list.h"

namespace {

// Height of a closed drop-down list in dialog units: the edit height of the templates.
constexpr int COMBO_CLOSED_HEIGHT = 13;
// Space between a dialog's edge and its controls, dialog units.
constexpr int DIALOG_MARGIN = 7;
// Size of the icon of a static icon control, pixels (the system's large icon).
constexpr int ICON_PIXELS = 32;

// An edit field that takes only digits from the keyboard; pasted text is not filtered.
class DigitsOnlyFilter : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress) {
      const QString text = static_cast<QKeyEvent*>(event)->text();
      if (text.size() == 1 && text[0].isPrint() && !text[0].isDigit()) return true;
    }
    return QObject::eventFilter(watched, event);
  }
};

QString Text(const wchar_t* text) { return QString::fromWCharArray(text); }

// A group frame drawn the Windows way: the line runs through the middle of the caption, so
// that the frame's rectangle in dialog units is the outline the user sees.
class GroupFrame : public QGroupBox {
 public:
  using QGroupBox::QGroupBox;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    const QFontMetrics metrics = fontMetrics();
    // Etched line: a light rectangle one pixel down and right of a dark one.
    const QRect frame = rect().adjusted(0, metrics.height() / 2, -2, -2);
    painter.setPen(palette().color(QPalette::Light));
    painter.drawRect(frame.translated(1, 1));
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawRect(frame);
    const QString caption = title();
    if (caption.isEmpty()) return;
    const int inset = metrics.averageCharWidth();
    const QRect captionRect(inset, 0, metrics.horizontalAdvance(caption) + inset, metrics.height());
    painter.fillRect(captionRect, palette().brush(QPalette::Window));
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    painter.drawText(captionRect, Qt::AlignCenter | Qt::TextShowMnemonic, caption);
  }
};

QWidget* MakeEdit(const ControlTemplate& c, QWidget* parent) {
  auto* edit = new QLineEdit(Text(c.text), parent);
  if (c.style & STYLE_READ_ONLY) {
    edit->setReadOnly(true);
    // Read-only fields look like Windows ones: the window colour behind the text.
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::Window));
    edit->setPalette(palette);
    edit->setFocusPolicy(Qt::TabFocus);
  }
  if (c.style & STYLE_NUMBER) edit->installEventFilter(new DigitsOnlyFilter(edit));
  return edit;
}

QWidget* MakeComboBox(const ControlTemplate& c, QWidget* parent) {
  auto* combo = new DropDownList(parent);
  combo->setEditable(false);
  const QString items = Text(c.text);
  if (!items.isEmpty()) combo->addItems(items.split(QLatin1Char('\n')));
  combo->setCurrentIndex(-1);
  combo->setMaxVisibleItems(10);
  return combo;
}

QWidget* MakeButton(const ControlTemplate& c, QWidget* parent) {
  auto* button = new QPushButton(Text(c.text), parent);
  button->setAutoDefault(false);
  if (c.style & STYLE_DEFAULT_BUTTON) button->setDefault(true);
  if (c.id == IDOK) {
    if (auto* dialog = qobject_cast<QDialog*>(parent))
      QObject::connect(button, &QPushButton::clicked, dialog, &QDialog::accept);
  }
  return button;
}

QWidget* MakeLabel(const ControlTemplate& c, QWidget* parent) {
  auto* label = new QLabel(Text(c.text), parent);
  label->setTextFormat(Qt::PlainText);
  label->setAlignment(((c.style & STYLE_RIGHT) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop);
  return label;
}

// A virtual list view: a table of rows the window's model keeps, drawn like the other lists
// (no grid, no row numbers, rows of one line of the font, whole rows selected).
QWidget* MakeVirtualListView(QWidget* parent) {
  auto* list = new QTableView(parent);
  list->setShowGrid(false);
  list->setWordWrap(false);
  list->setCornerButtonEnabled(false);
  list->setTabKeyNavigation(false);
  list->setSelectionMode(QAbstractItemView::ExtendedSelection);
  list->setSelectionBehavior(QAbstractItemView::SelectRows);
  list->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list->verticalHeader()->hide();
  list->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  list->verticalHeader()->setMinimumSectionSize(1);
  list->verticalHeader()->setDefaultSectionSize(list->fontMetrics().height() + 2);
  list->horizontalHeader()->setStretchLastSection(false);
  list->horizontalHeader()->setHighlightSections(false);
  list->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  return list;
}

QWidget* MakeListView(const ControlTemplate& c, QWidget* parent) {
  if (c.style & STYLE_OWNER_DATA) return MakeVirtualListView(parent);
  auto* list = new QTreeWidget(parent);
  list->setRootIsDecorated(false);
  list->setUniformRowHeights(true);
  list->setItemsExpandable(false);
  list->setAllColumnsShowFocus(c.style & STYLE_FULL_ROW_SELECT);
  list->setSelectionMode(QAbstractItemView::ExtendedSelection);
  list->setSelectionBehavior(QAbstractItemView::SelectRows);
  list->setColumnCount(0);
  list->header()->setStretchLastSection(false);
  list->header()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  return list;
}

QWidget* MakeListBox(const ControlTemplate& c, QWidget* parent) {
  auto* list = new QListWidget(parent);
  list->setSelectionMode((c.style & STYLE_NO_SELECTION) ? QAbstractItemView::NoSelection
                                                        : QAbstractItemView::SingleSelection);
  list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  return list;
}

QWidget* MakeControl(const ControlTemplate& c, QWidget* parent) {
  switch (c.kind) {
    case ControlKind::GroupBox: return new GroupFrame(Text(c.text), parent);
    case ControlKind::Label: return MakeLabel(c, parent);
    case ControlKind::Edit: return MakeEdit(c, parent);
    case ControlKind::ComboBox: return MakeComboBox(c, parent);
    case ControlKind::CheckBox: return new QCheckBox(Text(c.text), parent);
    case ControlKind::Button: return MakeButton(c, parent);
    case ControlKind::Icon: {
      auto* icon = new QLabel(parent);
      icon->setPixmap(DrawAppIcon(ICON_PIXELS));
      return icon;
    }
    case ControlKind::ListView: return MakeListView(c, parent);
    case ControlKind::ListBox: return MakeListBox(c, parent);
  }
  return nullptr;
}

// Kinds that a screen reader names by the label before them.
bool IsLabelledField(ControlKind kind) {
  return kind == ControlKind::Edit || kind == ControlKind::ComboBox || kind == ControlKind::ListView ||
         kind == ControlKind::ListBox;
}

QRect ControlRect(const ControlTemplate& c, const DialogBaseUnits& units) {
  switch (c.kind) {
    case ControlKind::ComboBox: return units.ToPixels(c.x, c.y, c.cx, COMBO_CLOSED_HEIGHT);
    case ControlKind::Icon: {
      const QRect r = units.ToPixels(c.x, c.y, c.cx, c.cy);
      return QRect(r.topLeft(), QSize(ICON_PIXELS, ICON_PIXELS));
    }
    default: return units.ToPixels(c.x, c.y, c.cx, c.cy);
  }
}

// A check box draws its indicator centred in its height, as Windows does. A box lower than the
// style's indicator (the 8-unit "Все" at a small font) grows around its middle, so that the
// indicator shows whole and stays where the template puts it.
QRect FitCheckBoxIndicator(const QRect& r, const QWidget* box) {
  const int indicator = box->style()->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, box);
  if (r.height() >= indicator) return r;
  const int grow = indicator - r.height();
  return r.adjusted(0, -(grow / 2), 0, grow - grow / 2);
}

// The width a label's or check box's text needs whole at the dialog's font.
int TextWidth(const ControlTemplate& c, QWidget* w) {
  if (c.kind == ControlKind::CheckBox) return w->sizeHint().width();
  return w->fontMetrics().horizontalAdvance(static_cast<QLabel*>(w)->text());
}

// Whether `r` may hold `w`: it meets no other control that the template's rectangle of `w`
// does not meet already, and crosses no group frame's border.
bool RoomFor(const QRect& r, const QRect& from, const QWidget* w, const QList<QWidget*>& controls) {
  for (const QWidget* other : controls) {
    if (other == w) continue;
    const QRect o = other->geometry();
    if (qobject_cast<const QGroupBox*>(other)) {
      if (o.contains(from) ? !o.contains(r) : o.intersects(r)) return false;
    } else if (!o.intersects(from) && o.intersects(r)) {
      return false;
    }
  }
  return true;
}

// A label or check box whose text is wider than its template rectangle (the font of this
// system is wider than the one the template was drawn with) grows into the free space beside
// it: a check box and a label with no field to its right grow to the right, a label before its
// field to the left. Where neither side is free within the dialog, it grows on its own side
// past the dialog's edge, if nothing is there, and the dialog widens with it (keeping `margin`).
void FitTexts(QWidget* dialog, const DialogTemplate& t, const QList<QWidget*>& controls, int margin) {
  int dialogWidth = dialog->width();
  for (qsizetype i = 0; i < controls.size(); ++i) {
    const ControlKind kind = t.controls[static_cast<size_t>(i)].kind;
    if (kind != ControlKind::Label && kind != ControlKind::CheckBox) continue;
    QWidget* w = controls[i];
    const int extra = TextWidth(t.controls[static_cast<size_t>(i)], w) - w->width();
    if (extra <= 0) continue;
    const QRect from = w->geometry();
    const QRect right = from.adjusted(0, 0, extra, 0);
    const QRect left = from.adjusted(-extra, 0, 0, 0);
    const bool fieldToTheRight = kind == ControlKind::Label && i + 1 < controls.size() &&
                                 IsLabelledField(t.controls[static_cast<size_t>(i + 1)].kind) &&
                                 controls[i + 1]->geometry().left() >= from.right();
    const QRect own = fieldToTheRight ? left : right;
    const QRect other = fieldToTheRight ? right : left;
    const QRect inside(0, 0, dialogWidth, dialog->height());
    for (const QRect& r : {own, other}) {
      if (inside.contains(r) && RoomFor(r, from, w, controls)) {
        w->setGeometry(r);
        break;
      }
    }
    if (w->geometry() == from && own == right && RoomFor(right, from, w, controls)) {
      w->setGeometry(right);
      dialogWidth = std::max(dialogWidth, right.right() + 1 + margin);
    }
  }
  if (dialogWidth != dialog->width()) dialog->setFixedWidth(dialogWidth);
}

}  // namespace

QString CaptionWithoutMnemonic(const QString& caption) {
  QString result;
  for (qsizetype i = 0; i < caption.size(); ++i) {
    if (caption[i] == QLatin1Char('&')) {
      if (i + 1 < caption.size() && caption[i + 1] == QLatin1Char('&')) result += caption[++i];
      continue;
    }
    result += caption[i];
  }
  return result;
}

DialogBaseUnits BuildDialog(QWidget* dialog, const DialogTemplate& t, QHash<int, QWidget*>* items) {
  const QFont font = DialogFont(t.fontName, t.fontPointSize);
  dialog->setFont(font);
  const DialogBaseUnits units = DialogBaseUnits::OfFont(font);
  dialog->setFixedSize(units.ToPixelsX(t.cx), units.ToPixelsY(t.cy));
  dialog->setWindowTitle(QString::fromWCharArray(t.caption));
  dialog->setWindowIcon(AppIcon());

  QLabel* pendingLabel = nullptr;  // the label that names the next field
  QList<QWidget*> controls;
  for (const ControlTemplate& c : t.controls) {
    QWidget* widget = MakeControl(c, dialog);
    controls << widget;
    widget->setObjectName(QString::number(c.id));
    widget->setGeometry(ControlRect(c, units));
    if (c.kind == ControlKind::CheckBox) widget->setGeometry(FitCheckBoxIndicator(widget->geometry(), widget));
    if (c.style & STYLE_DISABLED) widget->setEnabled(false);
    if (c.style & STYLE_HIDDEN) widget->setVisible(false);

    if (items && c.id != IDC_STATIC) items->insert(c.id, widget);

    const QString caption = CaptionWithoutMnemonic(QString::fromWCharArray(c.text));
    if (c.kind == ControlKind::Label) {
      pendingLabel = static_cast<QLabel*>(widget);
      continue;
    }
    if (IsLabelledField(c.kind)) {
      if (pendingLabel) {
        widget->setAccessibleName(CaptionWithoutMnemonic(pendingLabel->text()));
        pendingLabel->setBuddy(widget);
      }
    } else if (c.kind != ControlKind::Icon) {
      widget->setAccessibleName(caption);
    }
    pendingLabel = nullptr;
  }
  FitTexts(dialog, t, controls, units.ToPixelsX(DIALOG_MARGIN));
  return units;
}
