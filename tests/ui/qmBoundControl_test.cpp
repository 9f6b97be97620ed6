// The binding of window controls to options over Qt properties, alone and through the window.
#include "UiTestSupport.h"
#include "ui/qmBoundControl.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTest>

namespace lc {
namespace {

// Checks how option texts reach the properties of window controls and come back, at two levels.
// The first tests put a binding directly on a bare check box or line edit, without a window. The
// later ones load a default project into the real form, look at its controls and then have the
// global Project collect their values into option text. The tables hold the rules: which kinds of
// property can be read or written, how values are spelled, and which option keys are read and
// written back.
class BindingTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QuietOffscreenWarnings(); }
    void propertyKinds_data();
    void propertyKinds();
    void bindingHasNameHintAndList();
    void projectThroughWindow_data();
    void projectThroughWindow();
    void newProjectClearsControls();
};

// A fresh control of `kind` ("edit" or "check") set up as the row says.
std::unique_ptr<QWidget> MakeControl(const QString& kind) {
    if (kind == QLatin1String("check")) {
        auto box = std::make_unique<QCheckBox>();
        box->setObjectName(QStringLiteral("cSubdir"));
        box->setChecked(true);
        return box;
    }
    auto edit = std::make_unique<QLineEdit>(QStringLiteral("before"));
    edit->setObjectName(QStringLiteral("eSource"));
    edit->setMaxLength(300);
    return edit;
}

void BindingTest::propertyKinds_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("property");
    QTest::addColumn<QString>("read");     // GetValue before the write
    QTest::addColumn<QString>("written");  // the text given to SetValue
    QTest::addColumn<QString>("readBack"); // GetValue after the write

    QTest::newRow("text") << "edit"
                          << "Text"
                          << "before"
                          << "after"
                          << "after";
    // Property names are found whatever their case: "tEXT" reaches the line edit's text.
    QTest::newRow("text, name in other case") << "edit"
                                              << "tEXT"
                                              << "before"
                                              << "x"
                                              << "x";
    QTest::newRow("text emptied") << "edit"
                                  << "Text"
                                  << "before"
                                  << ""
                                  << "";
    QTest::newRow("boolean") << "check"
                             << "Checked"
                             << "True"
                             << "false"
                             << "False";
    // An empty text is a value for a boolean and clears the box, unlike a text that names neither
    // True nor False.
    QTest::newRow("boolean, empty is False") << "check"
                                             << "Checked"
                                             << "True"
                                             << ""
                                             << "False";
    // "1" is not taken as a boolean: the box was checked before the write and stays so. An
    // accepted "false" is read back as "False".
    QTest::newRow("boolean, 1 names nothing") << "check"
                                              << "Checked"
                                              << "True"
                                              << "1"
                                              << "True";
    // Enumeration values go by name in any case and are read back in the enumeration's own
    // spelling, so "password" comes back as "Password".
    QTest::newRow("enumeration") << "edit"
                                 << "EchoMode"
                                 << "Normal"
                                 << "password"
                                 << "Password";
    // An unknown name leaves the value alone instead of falling back to a default.
    QTest::newRow("enumeration, unknown name") << "edit"
                                               << "EchoMode"
                                               << "Normal"
                                               << "Secret"
                                               << "Normal";
    // Integers can be read but not set: 300 is still there after the attempt to write 5.
    QTest::newRow("integer is not written") << "edit"
                                            << "maxLength"
                                            << "300"
                                            << "5"
                                            << "300";
    // A rectangle has no text form here, so it reads as empty and the write is ignored without an
    // error.
    QTest::newRow("other kinds read empty") << "edit"
                                            << "geometry"
                                            << ""
                                            << "1,2,3,4"
                                            << "";
    QTest::newRow("unknown property") << "check"
                                      << "Text2"
                                      << ""
                                      << "x"
                                      << "";
}

// Reads, writes and reads again through one binding. The second argument of the constructor is
// "Text" even for the check box, since the property in use is the one named in each call. The
// control is declared first so that it outlives its binding.
void BindingTest::propertyKinds() {
    QFETCH(QString, kind);
    QFETCH(QString, property);
    QFETCH(QString, read);
    QFETCH(QString, written);
    QFETCH(QString, readBack);
    const auto control = MakeControl(kind);
    TqmBoundProperty binding(control.get(), "Text");
    QCOMPARE(QString::fromStdString(binding.GetValue(property.toStdString())), read);
    binding.SetValue(property.toStdString(), written.toStdString());
    QCOMPARE(QString::fromStdString(binding.GetValue(property.toStdString())), readBack);
}

void BindingTest::bindingHasNameHintAndList() {
    auto control = MakeControl(QStringLiteral("check"));
    TqmBoundProperty binding(control.get(), "Checked");
    QCOMPARE(binding.ControlName(), std::string("cSubdir"));
    QCOMPARE(binding.ControlHint(), std::string("Checked"));
    QVERIFY(!binding.HasPropList());
    // Called for its effect, not its result: the property list is built at the first access, and
    // Release drops it again.
    binding.GetValue("Checked");
    QVERIFY(binding.HasPropList());
    binding.Release();
    QVERIFY(!binding.HasPropList());
    // A control that is gone reads empty and takes nothing.
    control.reset();
    QCOMPARE(binding.GetValue("Checked"), std::string());
    // Nothing is left to compare after this call; the test passes if writing to a destroyed
    // control does no harm.
    binding.SetValue("Checked", "True");
}

void BindingTest::projectThroughWindow_data() {
    QTest::addColumn<QString>("project"); // default project lines
    QTest::addColumn<QString>("source");  // eSource after loading
    QTest::addColumn<bool>("subdir");     // cSubdir after loading
    QTest::addColumn<QString>("target");  // eTarget after loading
    QTest::addColumn<QString>("options"); // the options after the controls went back

    // The path arrives under eSource.Text and leaves under Source, with the long key gone.
    // Subdir=False appears because the check box writes its state even when unchecked, while the
    // empty Target box writes no line.
    QTest::newRow("old long key moves to the short one") << "eSource.Text=/in/a.rtf"
                                                         << "/in/a.rtf" << false << ""
                                                         << "Source=/in/a.rtf\r\nSubdir=False\r\n";
    // Source is present but empty and has no long key to fall back on, so its box stays empty and
    // its line disappears. Target has only the long key, which fills the box and returns as the
    // short one.
    QTest::newRow("empty short key reads the long one") << "Source=\r\neTarget.Text=/out/"
                                                        << "" << false << "/out/"
                                                        << "Subdir=False\r\nTarget=/out/\r\n";
    // The box starts unchecked and "1" does not change it, so the option is written back as False.
    QTest::newRow("check box with the value 1 stays as it is") << "Subdir=1"
                                                               << "" << false << ""
                                                               << "Subdir=False\r\n";
    // "true" returns as "True", and ThreadsCount passes through unchanged beside the options taken
    // from the boxes.
    QTest::newRow("short keys")
        << "Source=/in/*.rtf\r\nSubdir=true\r\nTarget=/out/\r\nThreadsCount=2"
        << "/in/*.rtf" << true << "/out/"
        << "Source=/in/*.rtf\r\nSubdir=True\r\nTarget=/out/\r\nThreadsCount=2\r\n";
}

void BindingTest::projectThroughWindow() {
    QFETCH(QString, project);
    QFETCH(QString, source);
    QFETCH(bool, subdir);
    QFETCH(QString, target);
    QFETCH(QString, options);
    TqmUiWorld world(project.toStdString());
    TqmFrmMain& form = world.Form();
    QCOMPARE(Box(form, "eSource").text(), source);
    QCOMPARE(Child<QCheckBox>(form, "cSubdir").isChecked(), subdir);
    QCOMPARE(Box(form, "eTarget").text(), target);
    // Collects the controls' values into the options. The comparison that follows is exact, so the
    // order of the lines and their endings count as well.
    Project->UpdateOptions(false);
    QCOMPARE(QString::fromStdString(Project->OptionsText()), options);
}

void BindingTest::newProjectClearsControls() {
    TqmUiWorld world("Source=/in/*.rtf\r\nSubdir=True\r\nTarget=/out/");
    TqmFrmMain& form = world.Form();
    Trigger(form, "aNew");
    QVERIFY(Box(form, "eSource").text().isEmpty());
    QVERIFY(Box(form, "eTarget").text().isEmpty());
    QVERIFY(!Child<QCheckBox>(form, "cSubdir").isChecked());
    Project->UpdateOptions(false);
    // Cleared text boxes leave no line behind, but an unchecked box does, so a new project's
    // options are not empty.
    QCOMPARE(QString::fromStdString(Project->OptionsText()), QStringLiteral("Subdir=False\r\n"));
    // "[*]" is Qt's placeholder for the mark of unsaved changes; windowTitle returns it as it was
    // set, whether or not the mark is showing.
    QCOMPARE(form.windowTitle(), QStringLiteral("Lumetra Converter - Untitled[*]"));
}

} // namespace

std::unique_ptr<QObject> MakeBindingTest() {
    return std::make_unique<BindingTest>();
}

} // namespace lc

#include "qmBoundControl_test.moc"
