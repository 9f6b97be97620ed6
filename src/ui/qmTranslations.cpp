// The window in the user's language: Qt's own dialogs and the program's texts.
#include "ui/qmTranslations.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QTranslator>

namespace lc {
namespace {

// Chooses the window's locale and loads two translators for it, Qt's and the program's, each
// installed only if its file is found. The application object must exist first, since it owns the
// translators and the folders are derived from its path. This name serves both as the start of the
// translation files' names and as the folder below share.
const QString kProgramName = QStringLiteral("lumetra-converter");

} // namespace

QLocale WindowLocale() {
    const QLocale locale;
    return locale.language() == QLocale::C ? QLocale(QLocale::English, QLocale::UnitedStates)
                                           : locale;
}

QStringList TranslationFolders() {
    const QDir program(QCoreApplication::applicationDirPath());
    return {program.filePath(QStringLiteral("translations")),
            program.filePath(QStringLiteral("../share/") + kProgramName +
                             QStringLiteral("/translations"))};
}

bool InstallTranslations(QCoreApplication& application, const QStringList& folders) {
    const QLocale locale = WindowLocale();
    auto* qt = new QTranslator(&application);
    // The search goes from the exact locale to the plain language, for example qtbase_de_AT before
    // qtbase_de.
    if (qt->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(qt);
    else
        delete qt;
    auto* ours = new QTranslator(&application);
    for (const QString& folder : folders)
        if (ours->load(locale, kProgramName, QStringLiteral("_"), folder)) {
            QCoreApplication::installTranslator(ours);
            return true;
        }
    delete ours;
    return false;
}

} // namespace lc
