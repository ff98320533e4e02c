#pragma once

class QCoreApplication;
class QTranslator;

// Qt's own texts (the file dialogs, the edit fields' context menus, the standard buttons) in
// Russian, the language of the interface: Qt's catalogue qtbase_ru.qm, looked for in the folder
// "translations" beside the program (the Windows zip and installer carry it there), then in
// Qt's own translations folder (/usr/share/qt6/translations on Debian, from
// qt6-translations-l10n). Returns the installed translator (owned by `app`), or nullptr when
// no catalogue was found: Qt's texts then stay English.
QTranslator* InstallQtTranslations(QCoreApplication& app);
