// The status line: what the list holds, how a run goes, how it ended, and the row filter.
#include "ui/qmStatusLine.h"

#include "ui/qmFileListModel.h"
#include "ui/qmListFilter.h"
#include "ui/qmRunView.h"
#include "ui/qmSummaryLabel.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QStatusBar>
#include <QStyle>
#include <QTextDocumentFragment>
#include <cmath>

namespace lc {
namespace {

// Below this a rate says more about start-up than about the run.
constexpr double kLeastSecondsForRate = 0.5;

// The default locale groups the digits, so 12345 reads "12,345" in US English.
QString Count(int n) {
    return QLocale().toString(n);
}

QString Duration(double seconds) {
    const QLocale locale;
    if (seconds < 60)
        return TqmStatusLine::tr("%1 s").arg(locale.toString(seconds, 'f', 1));
    // Rounding comes before the split so that both parts are taken from one whole number: 119.6
    // becomes 120 and reads "2 min 0 s", never "1 min 60 s".
    const long whole = std::lround(seconds);
    if (whole < 3600)
        return TqmStatusLine::tr("%1 min %2 s")
            .arg(locale.toString(whole / 60), locale.toString(whole % 60));
    // Left-over seconds are cut off, not rounded: 3725 gives 1 h, and 125 / 60 gives 2 min.
    return TqmStatusLine::tr("%1 h %2 min")
        .arg(locale.toString(whole / 3600), locale.toString(whole % 3600 / 60));
}

// "2 failed", a link that shows the failed rows when there are any.
QString Failures(int failed) {
    const QString text = TqmStatusLine::tr("%1 failed").arg(Count(failed));
    // The link handler in the constructor compares against this exact name. A zero stays plain
    // text, so it does not make the label a Tab stop.
    return failed > 0 ? QStringLiteral("<a href=\"failed\">%1</a>").arg(text) : text;
}

QString Summary(const TqmStatusFigures& f) {
    QString text = TqmStatusLine::tr("%1 of %2 in %3, %4, %5 skipped")
                       .arg(Count(f.Converted), Count(f.Rows), Duration(f.Run.ListSeconds),
                            Failures(f.Failed), Count(f.Skipped));
    if (f.Warned > 0)
        text += TqmStatusLine::tr(", %Ln with warnings", nullptr, f.Warned);
    if (f.Run.CanReport)
        text += QStringLiteral(" \u2013 <a href=\"report\">%1</a>")
                    .arg(TqmStatusLine::tr("Report these failures\u2026"));
    return text;
}

QString RunningText(const TqmStatusFigures& f) {
    const int done = f.Converted + f.Failed + f.Skipped;
    QString text =
        f.Run.SearchDone
            ? TqmStatusLine::tr("%1 of %2 converted").arg(Count(done), Count(f.Rows))
            : TqmStatusLine::tr("%1 of %2 so far converted").arg(Count(done), Count(f.Rows));
    const int doneNow = done - f.Run.DoneAtStart;
    if (f.Run.RunSeconds >= kLeastSecondsForRate && doneNow > 0) {
        const double rate = doneNow / f.Run.RunSeconds;
        text += TqmStatusLine::tr(", %1 files/s").arg(Count(static_cast<int>(std::lround(rate))));
        if (f.Run.SearchDone)
            text += TqmStatusLine::tr(", %1 left").arg(Duration((f.Rows - done) / rate));
    }
    if (f.Failed > 0)
        text += QStringLiteral(", ") + Failures(f.Failed);
    return text;
}

QString IdleText(const TqmStatusFigures& f) {
    switch (f.Run.LastEnd) {
    case TqmRunEnd::Done:
        return TqmStatusLine::tr("Converted %1").arg(Summary(f));
    case TqmRunEnd::Stopped:
        return TqmStatusLine::tr("Stopped: converted %1").arg(Summary(f));
    case TqmRunEnd::Paused:
        if (f.Run.ListIsStale)
            break;
        return TqmStatusLine::tr("Paused: %1 of %2 left, %3")
            .arg(Count(f.Run.ItemsLeft), Count(f.Rows), Failures(f.Failed));
    case TqmRunEnd::None:
        break;
    }
    if (f.Run.ListIsStale && f.Rows > 0)
        return TqmStatusLine::tr(
            "%Ln file(s) listed from another Source: Convert searches the Source shown", nullptr,
            f.Rows);
    if (!f.Run.Searched)
        return f.Rows > 0 ? TqmStatusLine::tr("%Ln file(s) listed", nullptr, f.Rows) : QString();
    if (!f.Run.SearchDone)
        return TqmStatusLine::tr("Searching: %Ln file(s) so far", nullptr, f.Rows);
    if (f.Rows == 0 && !f.Run.MissingFolder.empty())
        return TqmStatusLine::tr("The folder %1 does not exist.")
            .arg(QString::fromStdString(f.Run.MissingFolder).toHtmlEscaped());
    if (f.Rows == 0)
        return TqmStatusLine::tr("No %1 files in %2")
            .arg(QString::fromStdString(f.Run.Mask).toHtmlEscaped(),
                 QString::fromStdString(f.Run.Folder).toHtmlEscaped());
    return TqmStatusLine::tr("Found %Ln file(s)", nullptr, f.Rows);
}

QStyle::StandardPixmap StatePicture(const TqmStatusFigures& f) {
    if (f.Run.Running || f.Run.Ending)
        return QStyle::SP_MediaPlay;
    switch (f.Run.LastEnd) {
    case TqmRunEnd::Done:
        return f.Failed > 0 || f.Warned > 0 ? QStyle::SP_MessageBoxWarning
                                            : QStyle::SP_DialogApplyButton;
    case TqmRunEnd::Stopped:
        return QStyle::SP_MediaStop;
    case TqmRunEnd::Paused:
        return QStyle::SP_MediaPause;
    case TqmRunEnd::None:
        break;
    }
    if (f.Run.SearchDone && f.Rows == 0 && !f.Run.MissingFolder.empty())
        return QStyle::SP_MessageBoxCritical;
    return QStyle::SP_CustomBase; // none
}

// What the picture says to a screen reader.
QString StatePictureName(QStyle::StandardPixmap picture) {
    switch (picture) {
    case QStyle::SP_MediaPlay:
        return TqmStatusLine::tr("Running");
    case QStyle::SP_MessageBoxWarning:
        return TqmStatusLine::tr("Done with failures or warnings");
    case QStyle::SP_DialogApplyButton:
        return TqmStatusLine::tr("Done");
    case QStyle::SP_MediaStop:
        return TqmStatusLine::tr("Stopped");
    case QStyle::SP_MediaPause:
        return TqmStatusLine::tr("Paused");
    case QStyle::SP_MessageBoxCritical:
        return TqmStatusLine::tr("Failed");
    default:
        return {};
    }
}

} // namespace

QString StatusText(const TqmStatusFigures& f) {
    if (f.Run.Ending)
        return f.Run.Stopping
                   ? TqmStatusLine::tr("Stopping: the converters finish their current files")
                   : TqmStatusLine::tr("Pausing: the converters finish their current files");
    return f.Run.Running ? RunningText(f) : IdleText(f);
}

TqmStatusLine::TqmStatusLine(QStatusBar& bar, TqmFileListModel& rows, TqmListFilter& filter,
                             const IRunView& run)
    : QObject(&bar), FRows(rows), FFilter(filter), FRun(run) {
    Picture = new QLabel;
    Picture->setObjectName(QStringLiteral("imgStatus"));
    Text = new TqmSummaryLabel;
    Text->setObjectName(QStringLiteral("lStatus"));
    Text->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    connect(Text, &QLabel::linkActivated, this, [this](const QString& link) {
        if (link == QLatin1String("failed"))
            FFilter.SetFilter(TqmRowFilter::Failed);
        else if (link == QLatin1String("report"))
            emit ReportRequested();
    });
    // A screen reader reads the summary itself; what it is, is its description.
    Text->setAccessibleDescription(tr("Summary"));
    Progress = new QProgressBar;
    Progress->setObjectName(QStringLiteral("pbRun"));
    Progress->setMaximumWidth(240);
    Progress->setTextVisible(true);
    Progress->setAccessibleName(tr("Progress"));
    Progress->hide();
    FilterBox = new QComboBox;
    FilterBox->setObjectName(QStringLiteral("cbFilter"));
    FilterBox->setToolTip(tr("Show only the rows of one kind"));
    FilterBox->setAccessibleName(tr("Show"));
    // In the order of TqmRowFilter.
    for (int kind = 0; kind <= static_cast<int>(TqmRowFilter::Waiting); ++kind)
        FilterBox->addItem(RowFilterName(static_cast<TqmRowFilter>(kind)));
    connect(FilterBox, &QComboBox::currentIndexChanged, this,
            [this](int index) { FFilter.SetFilter(static_cast<TqmRowFilter>(index)); });
    connect(&FFilter, &TqmListFilter::FilterChanged, this,
            [this] { FilterBox->setCurrentIndex(static_cast<int>(FFilter.Filter())); });

    bar.addWidget(Picture);
    bar.addWidget(Text, 1);
    auto* filterLabel = new QLabel(tr("Show:"));
    filterLabel->setObjectName(QStringLiteral("lFilter"));
    filterLabel->setBuddy(FilterBox);
    bar.addPermanentWidget(Progress);
    bar.addPermanentWidget(filterLabel);
    bar.addPermanentWidget(FilterBox);
}

void TqmStatusLine::FollowInTabOrder(QWidget* previous) {
    // The pairs must be set in this order, since each call places its second widget behind its
    // first.
    QWidget::setTabOrder(previous, Text);
    QWidget::setTabOrder(Text, FilterBox);
}

void TqmStatusLine::FocusFilter() {
    FilterBox->setFocus(Qt::ShortcutFocusReason);
}

TqmStatusFigures TqmStatusLine::Figures() const {
    TqmStatusFigures f;
    f.Rows = FRows.rowCount();
    f.Skipped = FRows.SkippedCount();
    f.Converted = FRows.CountOf(1) - f.Skipped;
    f.Failed = FRows.CountOf(2);
    f.Warned = FRows.WarnedCount();
    f.Run = FRun.RunFigures();
    return f;
}

void TqmStatusLine::Update() {
    const TqmStatusFigures f = Figures();
    const QString text = StatusText(f);
    if (text != Text->Summary()) {
        Text->SetSummary(text);
        const QString plain = QTextDocumentFragment::fromHtml(text).toPlainText();
        Text->setAccessibleName(plain);
        // Said when a run ends, not at each tick of its progress.
        if (!f.Run.Running && !f.Run.Ending && f.Run.LastEnd != TqmRunEnd::None) {
            QAccessibleEvent changed(Text, QAccessible::NameChanged);
            QAccessible::updateAccessibility(&changed);
        }
    }
    // Only a summary with links is a stop on the way through the window with Tab.
    Text->setFocusPolicy(Text->Summary().contains(QLatin1String("<a ")) ? Qt::StrongFocus
                                                                        : Qt::NoFocus);
    const QStyle::StandardPixmap picture = StatePicture(f);
    Picture->setVisible(picture != QStyle::SP_CustomBase);
    if (picture != QStyle::SP_CustomBase)
        Picture->setPixmap(QApplication::style()->standardIcon(picture).pixmap(16, 16));
    Picture->setAccessibleName(StatePictureName(picture));
    // A paused run keeps its bar: it is half done, and Continue goes on from there.
    const bool paused = f.Run.LastEnd == TqmRunEnd::Paused && !f.Run.ListIsStale;
    const bool showProgress = f.Run.Running || f.Run.Ending || paused;
    Progress->setVisible(showProgress);
    if (!showProgress)
        return;
    // Busy while the search still adds files; a measured bar once their number is known.
    if (!f.Run.SearchDone) {
        Progress->setRange(0, 0);
        return;
    }
    Progress->setRange(0, std::max(f.Rows, 1));
    Progress->setValue(std::min(f.Converted + f.Failed + f.Skipped, std::max(f.Rows, 1)));
}

} // namespace lc
