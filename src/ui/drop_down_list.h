#pragma once
#include <QComboBox>
#include <functional>

// A drop-down list that tells its owner when its list is about to open (Windows' CBN_DROPDOWN),
// so that the owner can fill it anew first.
class DropDownList : public QComboBox {
 public:
  using QComboBox::QComboBox;
  void SetOnDropDown(std::function<void()> onDropDown) { m_onDropDown = std::move(onDropDown); }
  void showPopup() override;

 private:
  std::function<void()> m_onDropDown;
};
