#pragma once
#include "settings/combo_list.h"

class QComboBox;

// A connection list of the main window as the settings see it. Its changes are the program's
// own and raise no selection handler.
class QtComboList : public ComboList {
 public:
  explicit QtComboList(QComboBox* combo) : m_combo(combo) {}

  int ItemCount() const override;
  std::wstring ItemText(int index) const override;
  void AddItem(const std::wstring& text) override;
  void Clear() override;
  int Selection() const override;
  void SetSelection(int index) override;

 private:
  QComboBox* m_combo;
};
