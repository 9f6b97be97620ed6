// The tool bar's pictures from the desktop's icon theme where it has them; the list's marks and
// every picture a theme lacks drawn with QPainter, at any size and device pixel ratio, in an ink
// that stands out on light and dark palettes alike. The program's own picture is its SVG.
#include "ui/qmIcons.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QHash>
#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QPixmap>

// The resource lives in a static library for the tests: naming it keeps the linker from
// leaving it out. Outside any namespace, as Qt's macro requires.
static void InitProgramIcon() {
    Q_INIT_RESOURCE(qmIcons);
}

namespace lc {
namespace {

const QColor kInk(0x2e, 0x34, 0x36);
const QColor kLightInk(0xe4, 0xe6, 0xe8);

// The outline colour of the drawing being painted: dark ink on a light palette, light ink on a
// dark one, so that no outline vanishes into the window behind it. GUI thread only.
QColor Ink = kInk;
const QColor kPaper(0xfd, 0xfd, 0xfb);
const QColor kFolder(0xe8, 0xb0, 0x3c);
const QColor kBlue(0x20, 0x6c, 0xd0);
const QColor kGreen(0x2e, 0x9e, 0x3c);
const QColor kRed(0xd0, 0x30, 0x2c);

QPen Pen(const QColor& colour, qreal width = 1.0) {
    return QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

void DrawPage(QPainter& p) {
    QPainterPath page;
    page.moveTo(3.5, 1.5);
    page.lineTo(10, 1.5);
    page.lineTo(13.5, 5);
    page.lineTo(13.5, 14.5);
    page.lineTo(3.5, 14.5);
    page.closeSubpath();
    p.setPen(Pen(Ink));
    p.setBrush(kPaper);
    p.drawPath(page);
    p.drawPolyline(QPolygonF({{10, 1.5}, {10, 5}, {13.5, 5}}));
}

void DrawFloppy(QPainter& p, const QColor& body) {
    p.setPen(Pen(Ink));
    p.setBrush(body);
    p.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 1.5, 1.5);
    p.setBrush(kPaper);
    p.drawRect(QRectF(4, 1.5, 8, 5));
    p.setBrush(Ink);
    p.drawRect(QRectF(9, 2.5, 1.5, 3));
    p.setBrush(QColor(0xd8, 0xd8, 0xd8));
    p.drawRect(QRectF(4, 9, 8, 5.5));
}

void DrawDisc(QPainter& p, const QColor& colour) {
    p.setPen(Pen(colour.darker(130)));
    p.setBrush(colour);
    p.drawEllipse(QRectF(1, 1, 14, 14));
}

void DrawGlyph(QPainter& p, const QString& text) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    font.setPixelSize(11);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRectF(1, 1, 14, 14), Qt::AlignCenter, text);
}

void Paint(QPainter& p, TqmImage image) {
    switch (image) {
    case TqmImage::Running: // a clock: waiting or at work
        p.setPen(Pen(QColor(0x70, 0x78, 0x80)));
        p.setBrush(QColor(0xf0, 0xf2, 0xf4));
        p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
        p.drawPolyline(QPolygonF({{8, 4}, {8, 8}, {11, 10}}));
        break;
    case TqmImage::Success:
        DrawDisc(p, kGreen);
        p.setPen(Pen(Qt::white, 2));
        p.drawPolyline(QPolygonF({{4.5, 8.5}, {7, 11}, {11.5, 5.5}}));
        break;
    case TqmImage::Failure:
        DrawDisc(p, kRed);
        p.setPen(Pen(Qt::white, 2));
        p.drawLine(QPointF(5.5, 5.5), QPointF(10.5, 10.5));
        p.drawLine(QPointF(10.5, 5.5), QPointF(5.5, 10.5));
        break;
    case TqmImage::Warning: { // a triangle with an exclamation mark
        p.setPen(Pen(QColor(0x8a, 0x5a, 0x00)));
        p.setBrush(QColor(0xf5, 0xb4, 0x00));
        p.drawPolygon(QPolygonF({{8, 1.5}, {15, 14.5}, {1, 14.5}}));
        p.setPen(Pen(Ink, 1.8));
        p.drawLine(QPointF(8, 6), QPointF(8, 10));
        p.drawPoint(QPointF(8, 12.5));
        break;
    }
    case TqmImage::Open: {
        p.setPen(Pen(kFolder.darker(150)));
        p.setBrush(kFolder.darker(115));
        p.drawPolygon(
            QPolygonF({{1.5, 3.5}, {6, 3.5}, {7.5, 5}, {13.5, 5}, {13.5, 13.5}, {1.5, 13.5}}));
        p.setBrush(kFolder);
        p.drawPolygon(QPolygonF({{3.5, 7.5}, {15, 7.5}, {13.5, 13.5}, {1.5, 13.5}}));
        break;
    }
    case TqmImage::New:
        DrawPage(p);
        p.setPen(Pen(kGreen, 2));
        p.drawLine(QPointF(8.5, 7), QPointF(8.5, 12));
        p.drawLine(QPointF(6, 9.5), QPointF(11, 9.5));
        break;
    case TqmImage::Save:
        DrawFloppy(p, kBlue);
        break;
    case TqmImage::SaveAs:
        DrawFloppy(p, kBlue);
        p.setPen(Pen(Ink));
        p.setBrush(QColor(0xf5, 0xc2, 0x11));
        p.drawPolygon(QPolygonF({{15, 8}, {16, 9}, {10, 15}, {8.5, 15.5}, {9, 14}}));
        break;
    case TqmImage::Update: { // two arrows chasing each other
        p.setPen(Pen(kGreen, 1.8));
        p.setBrush(Qt::NoBrush);
        p.drawArc(QRectF(2.5, 2.5, 11, 11), 30 * 16, 150 * 16);
        p.drawArc(QRectF(2.5, 2.5, 11, 11), 210 * 16, 150 * 16);
        p.setBrush(kGreen);
        p.setPen(Pen(kGreen, 1));
        p.drawPolygon(QPolygonF({{13.8, 2.5}, {14, 7.5}, {9.5, 6}}));
        p.drawPolygon(QPolygonF({{2.2, 13.5}, {2, 8.5}, {6.5, 10}}));
        break;
    }
    case TqmImage::Help:
        DrawDisc(p, kBlue);
        DrawGlyph(p, QStringLiteral("?"));
        break;
    case TqmImage::HomePage:
        p.setPen(Pen(Ink));
        p.setBrush(QColor(0xc0, 0x45, 0x2c));
        p.drawPolygon(QPolygonF({{8, 1.5}, {15, 8}, {1, 8}}));
        p.setBrush(kPaper);
        p.drawRect(QRectF(3.5, 8, 9, 6.5));
        p.setBrush(QColor(0x8a, 0x5a, 0x2b));
        p.drawRect(QRectF(6.5, 10, 3, 4.5));
        break;
    case TqmImage::Supports:
        p.setPen(Pen(Ink));
        p.setBrush(kPaper);
        p.drawRect(QRectF(1.5, 3.5, 13, 9));
        p.drawPolyline(QPolygonF({{1.5, 3.5}, {8, 9}, {14.5, 3.5}}));
        break;
    case TqmImage::About:
        DrawDisc(p, kBlue);
        DrawGlyph(p, QStringLiteral("i"));
        break;
    case TqmImage::Config: { // a cog
        p.setPen(Pen(Ink));
        p.setBrush(QColor(0x9a, 0xa4, 0xae));
        QPainterPath cog;
        for (int tooth = 0; tooth < 8; ++tooth) {
            QTransform turn;
            turn.translate(8, 8).rotate(tooth * 45.0);
            cog.addPolygon(turn.map(QPolygonF({{-1.5, -7.5}, {1.5, -7.5}, {1.5, -4}, {-1.5, -4}})));
        }
        cog.addEllipse(QPointF(8, 8), 5, 5);
        p.drawPath(cog.simplified());
        p.setBrush(kPaper);
        p.drawEllipse(QPointF(8, 8), 2, 2);
        break;
    }
    }
}

bool DarkPalette() {
    return QGuiApplication::palette().color(QPalette::Window).lightness() < 128;
}

// Paints a drawing at whatever size and device pixel ratio it is asked for, in the ink of the
// palette of the moment, and greyed when disabled.
class TqmDrawnIconEngine final : public QIconEngine {
public:
    explicit TqmDrawnIconEngine(TqmImage image) : FImage(image) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setRenderHint(QPainter::TextAntialiasing);
        if (mode == QIcon::Disabled)
            painter->setOpacity(0.45);
        painter->translate(rect.topLeft());
        painter->scale(rect.width() / 16.0, rect.height() / 16.0);
        Ink = DarkPalette() ? kLightInk : kInk;
        Paint(*painter, FImage);
        painter->restore();
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        QPixmap pixmap(size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        paint(&painter, QRect(QPoint(), size), mode, state);
        return pixmap;
    }

    QIconEngine* clone() const override { return new TqmDrawnIconEngine(FImage); }
    QString key() const override { return QStringLiteral("lumetra-drawn"); }

private:
    TqmImage FImage;
};

// The desktop's icon for a tool bar picture, where its theme has one.
const char* ThemeName(TqmImage image) {
    switch (image) {
    case TqmImage::Open:
        return "document-open";
    case TqmImage::New:
        return "document-new";
    case TqmImage::Save:
        return "document-save";
    case TqmImage::SaveAs:
        return "document-save-as";
    case TqmImage::Update:
        return "system-software-update";
    case TqmImage::Help:
        return "help-contents";
    case TqmImage::HomePage:
        return "go-home";
    case TqmImage::Supports:
        return "mail-message-new";
    case TqmImage::About:
        return "help-about";
    case TqmImage::Config:
        return "preferences-system";
    default:
        // The list's marks keep the program's own pictures: a theme's look for "done" or
        // "failed" differs from desktop to desktop, and the list must read the same everywhere.
        return nullptr;
    }
}

} // namespace

QIcon ImageListIcon(TqmImage image) {
    // Made once: the list asks for its marks on every paint of every row. The drawings take
    // the palette's ink whenever they are painted, so a cached one still follows the palette.
    static QHash<int, QIcon> cache;
    if (cache.isEmpty())
        // A theme's pixmaps must go while the application object still exists.
        qAddPostRoutine([] { cache.clear(); });
    auto found = cache.find(static_cast<int>(image));
    if (found != cache.end())
        return *found;
    const QIcon drawn(new TqmDrawnIconEngine(image));
    const char* name = ThemeName(image);
    return *cache.insert(static_cast<int>(image),
                         name ? QIcon::fromTheme(QLatin1String(name), drawn) : drawn);
}

QIcon ProgramIcon() {
    InitProgramIcon();
    return QIcon(QStringLiteral(":/lumetra-converter.svg"));
}

} // namespace lc
