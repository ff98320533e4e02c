/*
 * Draws each item of the open list with its LABEL_ROLE text where the item has one, and leaves the
 * item's own text untouched.
 */
#include "app/port_list_delegate.h"

QString PortListDelegate::ShownText(const QModelIndex& index) {
  const QVariant label = index.data(LABEL_ROLE);
  return label.isValid() ? label.toString() : index.data(Qt::DisplayRole).toString();
}

void PortListDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
  QStyledItemDelegate::initStyleOption(option, index);
  option->text = ShownText(index);
}
