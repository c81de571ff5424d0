/*
 * Loads Qt's Japanese catalogue and hands the translator to the application.
 */
#include "app/qt/translation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace tintora::qt {

// "qt_ja" bundles the catalogues of Qt's modules, qtbase_ja among them.
QTranslator* InstallJapaneseTranslation(QCoreApplication& application) {
  auto* translator = new QTranslator(&application);
  if (translator->load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qt"),
                       QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
      QCoreApplication::installTranslator(translator)) {
    return translator;
  }
  // The application is already the parent, so without this a translator that failed would linger
  // until the application is destroyed.
  delete translator;
  return nullptr;
}

}  // namespace tintora::qt
