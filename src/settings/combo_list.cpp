/*
 * VectorComboList turns any out-of-range index into empty text or no selection, and Clear drops
 * the selection along with the items, so SelectedText then returns empty.
 */
#include "settings/combo_list.h"

std::wstring SelectedText(const ComboList& list) { return list.ItemText(list.Selection()); }

std::wstring VectorComboList::ItemText(int index) const {
  return (index >= 0 && index < ItemCount()) ? m_items[static_cast<size_t>(index)] : std::wstring();
}

void VectorComboList::Clear() {
  m_items.clear();
  m_selection = -1;
}

void VectorComboList::SetSelection(int index) { m_selection = (index >= 0 && index < ItemCount()) ? index : -1; }
