/*
 * Runs the owner's callback, when one is set, before the list opens.
 */
#include "ui/drop_down_list.h"

void DropDownList::showPopup() {
  if (m_onDropDown) m_onDropDown();
  QComboBox::showPopup();
}
