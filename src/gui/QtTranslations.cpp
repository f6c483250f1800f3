// Qt's own translations.
#include "gui/QtTranslations.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QTranslator>

namespace gui {

namespace {

// Qt's translations for a language may be older than the Qt that runs: the texts of the standard buttons
// (OK, Cancel, Save ... of the file dialog, the message boxes and every button box) moved from the context
// "QDialogButtonBox" to "QPlatformTheme", and a catalogue from before the move has them under the old name
// only. Such texts are looked up under the old name as well, so the buttons speak the catalogue's language.
class QtTranslator : public QTranslator {
 public:
  using QTranslator::QTranslator;

  QString translate(const char* context, const char* sourceText, const char* disambiguation,
                    int n) const override {
    QString text = QTranslator::translate(context, sourceText, disambiguation, n);
    if (text.isEmpty() && context && qstrcmp(context, "QPlatformTheme") == 0)
      text = QTranslator::translate("QDialogButtonBox", sourceText, disambiguation, n);
    return text;
  }
};

}  // namespace

QString qtTranslationsDir() { return QLibraryInfo::path(QLibraryInfo::TranslationsPath); }

bool loadQtTranslations(QCoreApplication& app, const QString& language, const QString& dir) {
  for (const QString& base : {QStringLiteral("qtbase_"), QStringLiteral("qt_")}) {
    const QString file = dir + QLatin1Char('/') + base + language + QStringLiteral(".qm");
    // Checked first, so that a missing file is not even tried: QTranslator says nothing either way.
    if (!QFileInfo::exists(file)) continue;
    auto* translator = new QtTranslator(&app);
    if (translator->load(file) && QCoreApplication::installTranslator(translator)) return true;
    delete translator;
  }
  return false;
}

}  // namespace gui
