// The status line's summary: a line of rich text whose links Tab reaches, shortened with "…"
// where the status bar gives it less room than it needs.
#include "ui/qmSummaryLabel.h"

#include <QFocusEvent>
#include <QFontMetrics>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFragment>
#include <algorithm>

namespace lc {
namespace {

const QChar kEllipsis(0x2026);

// How many characters of `plain` to keep: up to the end of the last word that fits in `room`,
// or as many characters as fit where not even the first word does.
qsizetype KeptLength(const QString& plain, const QFontMetrics& metrics, int room) {
    qsizetype kept = 0;
    for (qsizetype end = plain.indexOf(QLatin1Char(' ')); end > 0;
         end = plain.indexOf(QLatin1Char(' '), end + 1)) {
        if (metrics.horizontalAdvance(plain.left(end)) > room)
            break;
        kept = end;
    }
    if (kept == 0)
        while (kept < plain.size() && metrics.horizontalAdvance(plain.left(kept + 1)) <= room)
            ++kept;
    // A word's separator ("1 failed," "0 s –") says nothing once what it separates is gone.
    while (kept > 0 && QStringLiteral(" ,;:\u2013").contains(plain[kept - 1]))
        --kept;
    return kept;
}

} // namespace

QString ElidedRichText(const QString& html, const QFont& font, int width) {
    QTextDocument document;
    document.setDefaultFont(font);
    document.setHtml(html);
    const QString plain = document.toPlainText();
    const QFontMetrics metrics(font);
    if (metrics.horizontalAdvance(plain) <= width)
        return html;
    qsizetype left = KeptLength(plain, metrics, width - metrics.horizontalAdvance(kEllipsis));
    QString shown;
    for (auto fragment = document.begin().begin(); !fragment.atEnd() && left > 0; ++fragment) {
        const QTextFragment piece = fragment.fragment();
        const QString text = piece.text().left(left).toHtmlEscaped();
        left -= piece.text().size();
        const QString href = piece.charFormat().anchorHref();
        shown += href.isEmpty()
                     ? text
                     : QStringLiteral("<a href=\"%1\">%2</a>").arg(href.toHtmlEscaped(), text);
    }
    return shown + kEllipsis;
}

TqmSummaryLabel::TqmSummaryLabel(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::RichText);
}

void TqmSummaryLabel::SetSummary(const QString& html) {
    FSummary = html;
    Fit();
}

QSize TqmSummaryLabel::minimumSizeHint() const {
    return {0, QLabel::minimumSizeHint().height()};
}

void TqmSummaryLabel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    Fit();
}

// Entered by Tab, it marks its first (or, backwards, its last) link at once, so that Enter has
// something to activate.
void TqmSummaryLabel::focusInEvent(QFocusEvent* event) {
    QLabel::focusInEvent(event);
    if (event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason)
        QLabel::focusNextPrevChild(event->reason() == Qt::TabFocusReason);
}

void TqmSummaryLabel::Fit() {
    const int width = contentsRect().width() - 2 * margin() - std::max(indent(), 0);
    const QString shown = ElidedRichText(FSummary, font(), std::max(width, 0));
    if (shown != text())
        setText(shown);
    setToolTip(shown == FSummary ? QString()
                                 : QTextDocumentFragment::fromHtml(FSummary).toPlainText());
}

} // namespace lc
