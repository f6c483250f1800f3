// Qt's own texts (the buttons and labels of the file dialog, the context menus of edits) in the program's
// language, Slovene, where the system has Qt's translations installed (Debian: qt6-translations-l10n).
//
// Contract: without the translation files nothing changes and nothing is said: Qt keeps its English texts.
#pragma once

#include <QString>

class QCoreApplication;

namespace gui {

// Where Qt's translations are installed (QLibraryInfo's translations path).
QString qtTranslationsDir();

// Installs Qt's translations for `language` ("sl") from `dir` into the application: qtbase_<language>.qm
// (or the umbrella qt_<language>.qm, which is all Debian has for Slovene). True when a file was loaded. The
// translators belong to `app`. The standard buttons' texts are found also in a catalogue older than this Qt.
bool loadQtTranslations(QCoreApplication& app, const QString& language, const QString& dir);

}  // namespace gui
