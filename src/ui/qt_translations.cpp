/*
 * Installs Qt's Russian catalogue from the first folder that has one.
 */
#include "ui/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace {

constexpr const char* CATALOGUE = "qtbase_ru";

}  // namespace

QTranslator* InstallQtTranslations(QCoreApplication& app) {
  const QString folders[] = {QCoreApplication::applicationDirPath() + QStringLiteral("/translations"),
                             QLibraryInfo::path(QLibraryInfo::TranslationsPath)};
  auto* translator = new QTranslator(&app);
  for (const QString& folder : folders) {
    // The first folder whose catalogue both loads and installs wins; a failure tries the next
    // folder with the same translator.
    if (translator->load(QString::fromLatin1(CATALOGUE), folder) && QCoreApplication::installTranslator(translator))
      return translator;
  }
  // Parented to `app`, yet deleted here when no folder gave a catalogue.
  delete translator;
  return nullptr;
}
