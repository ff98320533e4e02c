#pragma once
#include <QStyledItemDelegate>

// The items of the open port list: each port with the device it is ("COM3 — FT232R USB UART",
// "COM1 — /dev/ttyS0"), while the item's own text, the one the closed list shows and every
// reader of the list takes, stays the port's name. The longer text is the item's data under
// LABEL_ROLE; an item without it shows its text.
class PortListDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  static constexpr int LABEL_ROLE = Qt::UserRole + 2;

  // The text the open list shows for the item at `index`.
  static QString ShownText(const QModelIndex& index);

 protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};
