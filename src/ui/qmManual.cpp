// The user manual that Help opens: in the window's language where a translation was made.
#include "ui/qmManual.h"

#include "info/qmInfo.h"
#include "platform/qmFileSystem.h"
#include "platform/qmText.h"
#include "ui/qmTranslations.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QUrl>
#include <QWidget>

namespace lc {

std::string ManualPath() {
    std::string english = ProductInfo->HelpFilePath();
    const QString language = QLocale::languageToCode(WindowLocale().language());
    if (!english.ends_with(".pdf") || language == QLatin1String("en"))
        return english;
    const std::string translated =
        ChangeFileExt(english, "") + "_" + language.toStdString() + ".pdf";
    return FileExists(translated) ? translated : english;
}

void OpenManual(QWidget* parent, const std::string& section) {
    const std::string path = ManualPath();
    // Handed to the opener, a missing file leaves the user with nothing or a viewer's puzzle.
    if (!FileExists(path)) {
        QMessageBox::warning(
            parent, parent->windowTitle(),
            QCoreApplication::translate("lc::Manual",
                                        "The manual %1 is not there.\n\nIts manual page "
                                        "(man lumetra-converter) tells about the options too.")
                .arg(QString::fromStdString(path)));
        return;
    }
    if (section.empty() || !path.ends_with(".pdf")) {
        ProductInfo->OpenLink(path);
        return;
    }
    QUrl link = QUrl::fromLocalFile(QString::fromStdString(path));
    link.setFragment(QStringLiteral("nameddest=") + QString::fromStdString(section));
    ProductInfo->OpenLink(link.toString(QUrl::FullyEncoded).toStdString());
}

} // namespace lc
