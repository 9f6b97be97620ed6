// The window's pictures: sharp at any pixel ratio, readable on dark palettes, and the program's
// own from its SVG.
#include "UiTestSupport.h"
#include "ui/qmIcons.h"

#include <QApplication>
#include <QIcon>
#include <QPalette>
#include <QTest>

namespace lc {
namespace {

class IconsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void drawnAtDevicePixels_data();
    void drawnAtDevicePixels();
    void outlineStandsOutOnEitherPalette_data();
    void outlineStandsOutOnEitherPalette();
    void programIconFromItsSvg_data();
    void programIconFromItsSvg();

private:
    QPalette FPalette;
};

void IconsTest::initTestCase() {
    QuietOffscreenWarnings();
    // No icon theme: the drawings themselves are under test.
    QIcon::setThemeName(QStringLiteral("lumetra-no-theme"));
    FPalette = QApplication::palette();
}

void IconsTest::cleanupTestCase() {
    QApplication::setPalette(FPalette);
}

void IconsTest::drawnAtDevicePixels_data() {
    QTest::addColumn<double>("ratio");
    QTest::newRow("100 %") << 1.0;
    QTest::newRow("125 %") << 1.25;
    QTest::newRow("200 %") << 2.0;
}

void IconsTest::drawnAtDevicePixels() {
    QFETCH(double, ratio);
    for (TqmImage image : {TqmImage::Success, TqmImage::Warning, TqmImage::Save}) {
        const QPixmap pixmap = ImageListIcon(image).pixmap(QSize(16, 16), ratio);
        // Drawn at the screen's own pixels, not a 16-pixel picture scaled up.
        QCOMPARE(pixmap.size(), QSize(qRound(16 * ratio), qRound(16 * ratio)));
        QCOMPARE(pixmap.deviceIndependentSize(), QSizeF(16, 16));
    }
}

void IconsTest::outlineStandsOutOnEitherPalette_data() {
    QTest::addColumn<bool>("dark");
    QTest::newRow("light palette") << false;
    QTest::newRow("dark palette") << true;
}

void IconsTest::outlineStandsOutOnEitherPalette() {
    QFETCH(bool, dark);
    QPalette palette = FPalette;
    const QColor window = dark ? QColor(0x2b, 0x2b, 0x2b) : QColor(0xef, 0xef, 0xef);
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::WindowText, dark ? Qt::white : Qt::black);
    QApplication::setPalette(palette);
    // The envelope's top edge, at 200 %: its outline against the window behind it.
    const QImage image = ImageListIcon(TqmImage::Supports).pixmap(QSize(16, 16), 2.0).toImage();
    const QColor outline = image.pixelColor(16, 7);
    QVERIFY2(outline.alpha() > 128, qPrintable(outline.name(QColor::HexArgb)));
    QVERIFY2(std::abs(outline.lightness() - window.lightness()) > 100,
             qPrintable(outline.name() + " on " + window.name()));
}

void IconsTest::programIconFromItsSvg_data() {
    QTest::addColumn<int>("size");
    QTest::addColumn<double>("ratio");
    QTest::newRow("menu 16") << 16 << 1.0;
    QTest::newRow("task bar 32 at 200 %") << 32 << 2.0;
    QTest::newRow("about box 128 at 125 %") << 128 << 1.25;
    QTest::newRow("large 256") << 256 << 1.0;
}

void IconsTest::programIconFromItsSvg() {
    QFETCH(int, size);
    QFETCH(double, ratio);
    // Without Qt's SVG icon engine at run time the icon is null and the window shows none.
    const QIcon icon = ProgramIcon();
    QVERIFY(!icon.isNull());
    const QImage image = icon.pixmap(QSize(size, size), ratio).toImage();
    const int pixels = qRound(size * ratio);
    QCOMPARE(image.size(), QSize(pixels, pixels));
    // Rendered at that size from the drawing: the yellow arrow in the lower left, the corner
    // above the second page left transparent.
    const QColor arrow = image.pixelColor(pixels * 50 / 128, pixels * 108 / 128);
    QVERIFY2(arrow.red() > 200 && arrow.green() > 150 && arrow.blue() < 120,
             qPrintable(arrow.name(QColor::HexArgb)));
    QCOMPARE(image.pixelColor(pixels - 1, 0).alpha(), 0);
}

} // namespace

std::unique_ptr<QObject> MakeIconsTest() {
    return std::make_unique<IconsTest>();
}

} // namespace lc

#include "qmIcons_test.moc"
