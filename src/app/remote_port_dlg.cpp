/*
 * Builds the network-port dialog: a label, a line edit that starts with the current address and
 * shows an example when empty, and OK and Cancel buttons with the program's texts. Name gives the
 * typed text with surrounding white space removed.
 */
#include "app/remote_port_dlg.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/app_texts.h"
#include "ui/ui_texts.h"

RemotePortDlg::RemotePortDlg(const QString& current, QWidget* parent) : QDialog(parent) {
  setWindowTitle(QString::fromWCharArray(app_texts::REMOTE_PORT_CAPTION));
  auto* layout = new QVBoxLayout(this);
  auto* label = new QLabel(QString::fromWCharArray(app_texts::REMOTE_PORT_LABEL), this);
  m_name = new QLineEdit(current, this);
  m_name->setPlaceholderText(QString::fromWCharArray(app_texts::REMOTE_PORT_EXAMPLE));
  m_name->setAccessibleName(label->text());
  // The field is at least as wide as the label's text in the field's font.
  m_name->setMinimumWidth(m_name->fontMetrics().horizontalAdvance(label->text()));
  label->setBuddy(m_name);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setText(QString::fromWCharArray(ui_texts::BUTTON_OK));
  buttons->button(QDialogButtonBox::Cancel)->setText(QString::fromWCharArray(ui_texts::BUTTON_CANCEL));
  // The buttons' style icons are removed, so only their texts show.
  for (QAbstractButton* button : buttons->buttons()) button->setIcon(QIcon());
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(label);
  layout->addWidget(m_name);
  layout->addWidget(buttons);
}

QString RemotePortDlg::Name() const { return m_name->text().trimmed(); }
