// The first window size on the screen the test runs on: the product's own size at most, never more
// than the available area, and the title bar inside it once it has been placed. Run once per
// screen and scale.
#include "UiTestSupport.h"

#include <QScreen>
#include <QTest>

namespace lc {
namespace {

class ScreenFitTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QuietOffscreenWarnings(); }
    void firstSizeFitsTheScreen();
};

void ScreenFitTest::firstSizeFitsTheScreen() {
    TqmUiWorld world;
    TqmFrmMain& form = world.ShownForm();
    const QRect available = form.screen()->availableGeometry();
    // Placed once shown, from its real frame.
    QTRY_VERIFY(available.contains(form.frameGeometry()));
    const QRect frame = form.frameGeometry();
    const QString where = QStringLiteral("frame %1,%2 %3x%4 on %5x%6")
                              .arg(frame.x())
                              .arg(frame.y())
                              .arg(frame.width())
                              .arg(frame.height())
                              .arg(available.width())
                              .arg(available.height());
    QVERIFY2(available.contains(frame), qPrintable(where));
    QVERIFY(form.width() <= 1200 && form.height() <= 600);
    // Where the product's own size fits, it is kept.
    if (available.width() >= 1200 + (frame.width() - form.width()) &&
        available.height() >= 600 + (frame.height() - form.height()))
        QCOMPARE(form.size(), QSize(1200, 600));
}

} // namespace

std::unique_ptr<QObject> MakeScreenFitTest() {
    return std::make_unique<ScreenFitTest>();
}

} // namespace lc

#include "qmScreenFit_test.moc"
