// The window in German, as a user with LANG=de_DE.UTF-8 sees it: the program's translation and
// Qt's own, plural forms, numbers in the German way, mnemonics still one per control.
#include "UiTestSupport.h"
#include "platform/qmFileSystem.h"
#include "ui/qmCoreTexts.h"
#include "ui/qmFileListModel.h"
#include "ui/qmRunControl.h"
#include "ui/qmShellDialogs.h"
#include "ui/qmTranslations.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLocale>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QTranslator>

namespace lc {
namespace {

// Compares captions, the status line, a failed row, core messages and the manual that Help opens
// with the German expected for them. Setup loads the translators into the one application object
// the whole process shares, and the tests depend on them until cleanup takes them out again. Tests
// that need a window each build their own TqmUiWorld, while the core texts are checked as plain
// strings from a data table.
class GermanTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void controlsSpeakGerman();
    void summarySpeaksGerman();
    void coreTextsSpeakGerman_data();
    void coreTextsSpeakGerman();
    void manualInGerman();
};

void GermanTest::initTestCase() {
    QuietOffscreenWarnings();
    // A skip in initTestCase skips the whole class, so under another language no test compares
    // against German.
    if (QLocale().language() != QLocale::German)
        QSKIP("run with LANG=de_DE.UTF-8");
    QVERIFY(InstallTranslations(*QCoreApplication::instance(), {QStringLiteral(LC_QM_FOLDER)}));
}

void GermanTest::cleanupTestCase() {
    // findChildren returns a list of its own, so deleting children does not disturb the loop. It
    // finds translators by parent: one not owned by the application would stay installed.
    for (QTranslator* translator : QCoreApplication::instance()->findChildren<QTranslator*>()) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
}

void GermanTest::controlsSpeakGerman() {
    TqmUiWorld world;
    TqmFrmMain& form = world.ShownForm();
    QCOMPARE(Button(form, "bSearch").text(), QStringLiteral("Su&chen"));
    QCOMPARE(Button(form, "bCreate").text(), QStringLiteral("&Konvertieren"));
    QCOMPARE(Button(form, "bSource").text(), QStringLiteral("&Ordner"));
    // windowTitle() returns the raw text, where [*] is Qt's place for the modified mark.
    QCOMPARE(form.windowTitle(), QStringLiteral("Lumetra Converter - Unbenannt[*]"));
    QCOMPARE(ListView(form).model()->headerData(1, Qt::Horizontal).toString(),
             QStringLiteral("Dateiname"));
    // Qt's own words come from Qt's translation.
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Abbrechen"));
    // The German captions keep one mnemonic each, the run's captions included.
    QStringList captions;
    // isHidden() is true for a button hidden explicitly, not for one that is merely not on screen
    // yet.
    for (QPushButton* button : form.findChildren<QPushButton*>())
        if (!button->isHidden())
            captions << button->text();
    // A label's mnemonic works through its buddy, so labels without one need no letter.
    for (QLabel* label : form.findChildren<QLabel*>())
        // The filter box has Ctrl+F; its label names it for screen readers.
        if (label->buddy() && label->objectName() != QLatin1String("lFilter"))
            captions << label->text();
    captions << Child<QCheckBox>(form, "cSubdir").text() << Action(form, "aPause").text()
             << Action(form, "aStop").text();
    // The menu bar in German, its titles among the window's mnemonics.
    QStringList menus;
    for (QAction* menu : form.menuBar()->actions())
        menus << menu->text();
    QCOMPARE(menus, QStringList({"D&atei", "&Lauf", "Einstellu&ngen", "&Hilfe"}));
    captions << menus;
    QCOMPARE(Action(form, "aSaveAs").text(), QStringLiteral("Speichern &unter\u2026"));
    QSet<QChar> keys;
    for (const QString& caption : captions) {
        // "Su&chen" gives position 2 and the key c. Lower case makes &S and &s clash, as they do
        // on the keyboard.
        const qsizetype at = caption.indexOf(QLatin1Char('&'));
        QVERIFY2(at >= 0, qPrintable(caption));
        const QChar key = caption[at + 1].toLower();
        QVERIFY2(!keys.contains(key), qPrintable(caption));
        keys.insert(key);
    }
}

void GermanTest::summarySpeaksGerman() {
    TqmUiWorld world("IsOverwrite=True");
    world.WriteRtf("in/a.rtf", "a");
    world.WriteRtf("in/b.rtf", "b");
    world.WriteRtf("in/c.rtf", "c");
    // The folder blocks the result of b.rtf alone, which gives the 2 of 3 and the one failure
    // expected below.
    ForceDirectories(world.Path("out/b.txt")); // a folder where a text file should go
    TqmFrmMain& form = world.ShownForm();
    Box(form, "eSource").setText(QString::fromStdString(world.Path("in/*.rtf")));
    Box(form, "eTarget").setText(QString::fromStdString(world.Path("out/")));
    Trigger(form, "aSearch");
    QTRY_VERIFY(form.RunControl().SearchDone());
    QCOMPARE(StatusText(form), QStringLiteral("3 Dateien gefunden"));
    Trigger(form, "aConvert");
    QTRY_VERIFY_WITH_TIMEOUT(form.RunControl().State() == TqmRunState::Idle, 60000);
    // The time with a decimal comma.
    const QRegularExpression summary(QStringLiteral(
        R"(^Konvertiert: 2 von 3 in \d+,\d s, 1 fehlgeschlagen, 0 übersprungen – Diese Fehler melden …$)"));
    // The pattern is anchored at both ends and leaves only the time open: "0,4 s" passes, "0.4 s"
    // does not.
    QVERIFY2(summary.match(StatusText(form)).hasMatch(), qPrintable(StatusText(form)));
    // The failed row in the core's words, translated; its path as it is.
    TqmFileListModel& list = form.ListModel();
    QStringList failed;
    // The two 2s differ in meaning: the first is a status value, the second the column whose text
    // is read.
    for (int row = 0; row < list.rowCount(); ++row)
        if (list.Row(row).Status == 2)
            failed << list.index(row, 2).data().toString();
    // This must come before failed[0], which needs an entry to exist.
    QCOMPARE(failed.size(), 1);
    // Only the start is compared, so the reason after the path may vary.
    QVERIFY2(failed[0].startsWith(QStringLiteral("Die Datei „%1“ kann nicht")
                                      .arg(QString::fromStdString(world.Path("out/b.txt")))),
             qPrintable(failed[0]));
}

void GermanTest::coreTextsSpeakGerman_data() {
    QTest::addColumn<QString>("core");
    QTest::addColumn<QString>("shown");
    // The system's reason is expected back unchanged, in whatever language it came.
    QTest::newRow("a failure with the system's reason")
        << "Cannot open file \"/in/a.rtf\". Permission denied"
        << "Die Datei „/in/a.rtf“ kann nicht geöffnet werden. Permission denied";
    // The path itself contains the quote, full stop and space that end a path. Cutting at the
    // first would give /out/x; the expected text needs the last.
    QTest::newRow("the core's own reason, a path holding the words after it")
        << "Cannot create file \"/out/x\". y.txt\". It is a link."
        << "Die Datei „/out/x\". y.txt“ kann nicht angelegt werden. Sie ist eine Verknüpfung.";
    // Filling the path in first and the reason by a second arg() would replace the %2 and %1
    // inside the path.
    QTest::newRow("a path holding a placeholder")
        << "Cannot open folder \"/in/%2%1\". No such file or directory"
        << "Der Ordner „/in/%2%1“ kann nicht geöffnet werden. No such file or directory";
    QTest::newRow("a warning") << "not an RTF document and not plain text"
                               << "kein RTF-Dokument und kein reiner Text";
    QTest::newRow("why a source was kept")
        << "it could not be renamed to \"a.rtf.done\": Busy"
        << "sie konnte nicht in „a.rtf.done“ umbenannt werden: Busy";
    QTest::newRow("other words stay") << "The folder went away."
                                      << "The folder went away.";
    // The known words count only at the start of a text, so this one comes back whole.
    QTest::newRow("a failure's words inside other words") << "Note: Cannot open file \"/a\". x"
                                                          << "Note: Cannot open file \"/a\". x";
}

void GermanTest::coreTextsSpeakGerman() {
    QFETCH(QString, core);
    QFETCH(QString, shown);
    QCOMPARE(CoreText(core.toStdString()), shown);
    // The dialogs' file types too.
    QCOMPARE(QtFilter("Rich Text Format (*.rtf)|*.rtf|Lumetra Project|*.batch-korvane"),
             QStringLiteral("Rich-Text-Format (*.rtf);;Lumetra-Projekt (*.batch-korvane)"));
}

void GermanTest::manualInGerman() {
    TqmUiWorld world;
    world.WriteFile("lumetra-converter_de.pdf", "%PDF-1.4\n");
    Trigger(world.ShownForm(), "aHelp");
    // The whole list is compared, so a second opened link would fail too.
    QCOMPARE(world.Links(), std::vector<std::string>{world.Path("lumetra-converter_de.pdf")});
}

} // namespace

// The class is local to this file, so callers get it as a plain QObject, which they own.
std::unique_ptr<QObject> MakeGermanTest() {
    return std::make_unique<GermanTest>();
}

} // namespace lc

#include "qmGerman_test.moc"
