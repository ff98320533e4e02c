#pragma once
#include <QString>
#include <functional>

class QAction;
class QMenu;
class ParameterForm;
class Session;
class TemplateDialog;
struct WriteValues;

// The window menu's profile entries: what was read from the modem saved to a file, and a saved
// profile loaded into the form. The file is the JSON profile of veskctl's backup and
// write --profile. Loading sends nothing to the modem: it fills the form the way typing and
// clicking would, so that "Записать" writes the loaded groups.
class ProfileMenu {
 public:
  ProfileMenu(TemplateDialog& window, Session& session, ParameterForm& form);

  // Adds the two entries to the window menu, with their keys Ctrl+S and Ctrl+O, which work
  // in the whole window, the menu open or not. Both are disabled while an operation holds the
  // line (their keys then do nothing), saving also while nothing was read; looked at as the
  // menu opens, each time the operation controls are switched and as an entry is triggered.
  void AddEntries(QMenu& menu);
  // The entries' state for the operation controls enabled (`formFree`) or not.
  void UpdateEntries(bool formFree);
  // Each reports a failure in a message box and returns false.
  bool Save(const QString& path);
  bool Load(const QString& path);

  // Seam of the tests: the file a profile is saved to (true) or loaded from; "" for none.
  std::function<QString(bool)> m_chooseFile;

 private:
  QString ChooseFile(bool forSaving);
  bool HasReadSettings() const;
  bool FormFree() const;

  TemplateDialog& m_window;
  Session& m_session;
  ParameterForm& m_form;
  QAction* m_saveAction = nullptr;
  QAction* m_loadAction = nullptr;
};
