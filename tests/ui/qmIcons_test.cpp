// The window's drawn pictures: sharp at any pixel ratio and readable on dark palettes.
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

} // namespace

std::unique_ptr<QObject> MakeIconsTest() {
    return std::make_unique<IconsTest>();
}

} // namespace lc

#include "qmIcons_test.moc"
