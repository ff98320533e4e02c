/*
 * Wraps a QComboBox as a ComboList; each change it makes blocks the box's signals, so no selection
 * handler sees it.
 */
#include "app/qt_combo_list.h"

#include <QComboBox>
#include <QSignalBlocker>

int QtComboList::ItemCount() const { return m_combo->count(); }

std::wstring QtComboList::ItemText(int index) const {
  if (index < 0 || index >= m_combo->count()) return {};
  return m_combo->itemText(index).toStdWString();
}

void QtComboList::AddItem(const std::wstring& text) {
  const QSignalBlocker blocker(m_combo);
  const int selection = m_combo->currentIndex();
  m_combo->addItem(QString::fromStdWString(text));
  m_combo->setCurrentIndex(selection);  // QComboBox selects the first item added to an empty list
}

void QtComboList::Clear() {
  const QSignalBlocker blocker(m_combo);
  m_combo->clear();
}

int QtComboList::Selection() const { return m_combo->currentIndex(); }

void QtComboList::SetSelection(int index) {
  const QSignalBlocker blocker(m_combo);
  // An index out of range, such as 5 on a list of 3, clears the selection to -1 instead of keeping
  // the old one.
  m_combo->setCurrentIndex(index >= 0 && index < m_combo->count() ? index : -1);
}
