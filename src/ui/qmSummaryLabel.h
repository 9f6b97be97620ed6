// The status line's summary: a line of rich text whose links Tab reaches, shortened with "…"
// where the status bar gives it less room than it needs.
#pragma once

#include <QLabel>

class QFont;

namespace lc {

// `html` (text and links on one line) as far as it fits in `width` pixels of `font`: cut after
// the last whole word that fits, without the separator before it, and "…" added; its links stay
// links as far as they are shown. The whole text where it fits.
QString ElidedRichText(const QString& html, const QFont& font, int width);

class TqmSummaryLabel final : public QLabel {
    Q_OBJECT
public:
    explicit TqmSummaryLabel(QWidget* parent = nullptr);

    // Shows `html`, shortened to the label's width; the whole text stays its tool tip then.
    void SetSummary(const QString& html);
    const QString& Summary() const { return FSummary; }

    // Any width will do: the text is shortened to fit it.
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    void Fit();

    QString FSummary;
};

} // namespace lc
