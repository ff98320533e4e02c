/*
 * Asks a yes/no question in a modal box whose buttons carry the application's own texts; Yes is
 * the default button, and any answer but Yes returns false.
 */
#include "app/message_box.h"

#include <QAbstractButton>
#include <QMessageBox>

#include "app/app_texts.h"

bool AskYesNo(QWidget* parent, const std::wstring& caption, const std::wstring& text) {
  QMessageBox box(QMessageBox::NoIcon, QString::fromStdWString(caption), QString::fromStdWString(text),
                  QMessageBox::Yes | QMessageBox::No, parent);
  box.button(QMessageBox::Yes)->setText(QString::fromWCharArray(app_texts::BUTTON_YES));
  box.button(QMessageBox::No)->setText(QString::fromWCharArray(app_texts::BUTTON_NO));
  box.setDefaultButton(QMessageBox::Yes);
  return box.exec() == QMessageBox::Yes;
}
