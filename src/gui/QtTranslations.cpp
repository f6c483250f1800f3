// Qt's own translations.
#include "gui/QtTranslations.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QTranslator>

namespace gui {

QString qtTranslationsDir() { return QLibraryInfo::path(QLibraryInfo::TranslationsPath); }

bool loadQtTranslations(QCoreApplication& app, const QString& language, const QString& dir) {
  for (const QString& base : {QStringLiteral("qtbase_"), QStringLiteral("qt_")}) {
    const QString file = dir + QLatin1Char('/') + base + language + QStringLiteral(".qm");
    // Checked first, so that a missing file is not even tried: QTranslator says nothing either way.
    if (!QFileInfo::exists(file)) continue;
    auto* translator = new QTranslator(&app);
    if (translator->load(file) && QCoreApplication::installTranslator(translator)) return true;
    delete translator;
  }
  return false;
}

}  // namespace gui
