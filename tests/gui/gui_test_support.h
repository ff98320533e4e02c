#pragma once
#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "temp_folder.h"

class CveskConfigDlg;
class QAbstractItemView;

// Readable QStrings in test failures.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }
inline void PrintTo(const QStringList& texts, std::ostream* os) {
  *os << '{';
  for (const QString& t : texts) *os << '"' << t.toStdString() << "\" ";
  *os << '}';
}

// A fresh $XDG_CONFIG_HOME for one test (under $VESK_TEST_TMP or /tmp), removed afterwards.
class TempConfigHome {
 public:
  TempConfigHome() : m_env("XDG_CONFIG_HOME", m_folder.Path()) {}
  const std::string& Path() const { return m_folder.Path(); }
  // The registry file of the connection choices, as bytes; empty when it does not exist.
  std::string RegistryFileBytes() const { return ReadFileText(Path() + "/veskConfig/HKEY_LOCAL_MACHINE.reg"); }

 private:
  TempFolder m_folder;
  ScopedEnv m_env;
};

// The operation controls of the main window, the network window and the table window, all in
// the state `enabled`.
bool OperationControlsAre(CveskConfigDlg& main, bool enabled);

// The rows of a list (its model's rows) and the text of one cell.
int RowCount(const QAbstractItemView* list);
QString CellText(const QAbstractItemView* list, int row, int column);

// Serves the event loop until `condition` holds or `timeoutMs` passes; true if it holds.
bool WaitFor(const std::function<bool()>& condition, int timeoutMs = 5000);

// Answers the next message box that opens, pressing `answer`, and remembers its caption and
// text. Polls the modal widget while the code under test runs its own loop.
class MessageBoxAnswerer {
 public:
  explicit MessageBoxAnswerer(QMessageBox::StandardButton answer);
  ~MessageBoxAnswerer();
  bool Answered() const { return m_answered; }
  int Count() const { return m_count; }
  const QString& Caption() const { return m_caption; }
  const QString& Text() const { return m_text; }
  const QStringList& ButtonTexts() const { return m_buttons; }
  // Buttons of the last box that carry a picture (a Windows box has none).
  int ButtonsWithIcon() const { return m_buttonsWithIcon; }

 private:
  void Poll();
  QMessageBox::StandardButton m_answer;
  QTimer m_timer;
  bool m_answered = false;
  int m_count = 0;
  QString m_caption;
  QString m_text;
  QStringList m_buttons;
  int m_buttonsWithIcon = 0;
};

// While it lives, the application's style puts pictures on the standard buttons of dialogs (as
// some desktop styles do), so that a test sees whether a box takes them off.
class StyleWithButtonIcons {
 public:
  StyleWithButtonIcons();
  ~StyleWithButtonIcons();

 private:
  QString m_styleName;
};

// Text of a control of the main window (edit, label, combo box) by ID.
QString ItemText(CveskConfigDlg& dlg, int id);
int ComboIndex(CveskConfigDlg& dlg, int id);
