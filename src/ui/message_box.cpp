#include "ui/message_box.h"

#include <QAbstractButton>
#include <QMessageBox>

#include "ui/ui_texts.h"

bool AskYesNo(QWidget* parent, const std::wstring& caption, const std::wstring& text) {
  QMessageBox box(QMessageBox::NoIcon, QString::fromStdWString(caption), QString::fromStdWString(text),
                  QMessageBox::Yes | QMessageBox::No, parent);
  box.button(QMessageBox::Yes)->setText(QString::fromWCharArray(ui_texts::BUTTON_YES));
  box.button(QMessageBox::No)->setText(QString::fromWCharArray(ui_texts::BUTTON_NO));
  box.setDefaultButton(QMessageBox::Yes);
  return box.exec() == QMessageBox::Yes;
}
