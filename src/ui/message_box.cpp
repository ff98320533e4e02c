/*
 * Modal message boxes whose standard buttons get the captions from ui_texts and lose their style
 * icons. AskYesNo reports whether Yes was pressed; ShowMessage blocks until its box is closed.
 */
#include "ui/message_box.h"

#include <QAbstractButton>
#include <QIcon>
#include <QMessageBox>

#include "ui/ui_texts.h"

namespace {

// Only called for buttons that the box was made with, so box.button(which) finds one. An empty
// QIcon replaces whatever picture the style gives the button.
void SetButton(QMessageBox& box, QMessageBox::StandardButton which, const wchar_t* caption) {
  QAbstractButton* button = box.button(which);
  button->setText(QString::fromWCharArray(caption));
  button->setIcon(QIcon());
}

}  // namespace

bool AskYesNo(QWidget* parent, const std::wstring& caption, const std::wstring& text) {
  QMessageBox box(QMessageBox::NoIcon, QString::fromStdWString(caption), QString::fromStdWString(text),
                  QMessageBox::Yes | QMessageBox::No, parent);
  SetButton(box, QMessageBox::Yes, ui_texts::BUTTON_YES);
  SetButton(box, QMessageBox::No, ui_texts::BUTTON_NO);
  // Enter answers Yes.
  box.setDefaultButton(QMessageBox::Yes);
  return box.exec() == QMessageBox::Yes;
}

void ShowMessage(QWidget* parent, const std::wstring& caption, const std::wstring& text) {
  QMessageBox box(QMessageBox::NoIcon, QString::fromStdWString(caption), QString::fromStdWString(text), QMessageBox::Ok,
                  parent);
  SetButton(box, QMessageBox::Ok, ui_texts::BUTTON_OK);
  box.exec();
}
