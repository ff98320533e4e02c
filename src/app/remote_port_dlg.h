#pragma once
#include <QDialog>

class QLineEdit;

// "Сетевой порт": the small dialog of the port list's last entry, where the address of a port
// on a serial device server is typed (rfc2217://HOST:PORT or tcp://HOST:PORT). It only takes
// the text; the main window checks it.
class RemotePortDlg : public QDialog {
 public:
  explicit RemotePortDlg(const QString& current, QWidget* parent = nullptr);
  QString Name() const;
  QLineEdit* NameField() const { return m_name; }

 private:
  QLineEdit* m_name = nullptr;
};
