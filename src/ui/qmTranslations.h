// The window in the user's language: Qt's own dialogs and the program's texts.
#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>

class QCoreApplication;

namespace lc {

// The language the window speaks: the user's, or English where the user's locale names none
// (the C locale), so that counts still get their singular and plural.
QLocale WindowLocale();

// Where the program's translations are looked for: "translations" beside the program (a build
// folder), then share/lumetra-converter/translations of its installation.
QStringList TranslationFolders();

// Installs Qt's translation and the program's for WindowLocale() into `application`, the
// program's from the first of `folders` that has one; a language without one stays English.
// Returns whether the program's own was found.
bool InstallTranslations(QCoreApplication& application,
                         const QStringList& folders = TranslationFolders());

} // namespace lc
