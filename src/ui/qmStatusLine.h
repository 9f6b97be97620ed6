// The status line: what the list holds, how a run goes, how it ended, and the row filter.
#pragma once

#include "ui/qmRunView.h"

#include <QObject>
#include <QString>

class QComboBox;
class QLabel;
class QProgressBar;
class QStatusBar;
class QWidget;

namespace lc {

class TqmFileListModel;
class TqmListFilter;
class TqmSummaryLabel;

// What the status line says: the list's counts and the run's figures.
struct TqmStatusFigures {
    int Rows = 0;
    int Converted = 0; // succeeded with a target, skipped ones not included
    int Failed = 0;
    int Skipped = 0;
    int Warned = 0; // converted, but the source was kept
    TqmRunFigures Run;
};

// The text of the status line, rich text: a failure count above zero is a link "failed", and
// after a run with failures "Report these failures…" is a link "report".
QString StatusText(const TqmStatusFigures& figures);

// Owns the status bar's widgets: a picture of the state, the text, the progress bar and the
// filter box. Clicking the failure count shows only the failed rows.
class TqmStatusLine final : public QObject {
    Q_OBJECT
public:
    TqmStatusLine(QStatusBar& bar, TqmFileListModel& rows, TqmListFilter& filter,
                  const IRunView& run);

    // Takes the figures afresh; called whenever the rows or the run change.
    void Update();
    // Tab goes from `previous` to the summary's links, then to the filter box.
    void FollowInTabOrder(QWidget* previous);
    // Puts the focus into the filter box.
    void FocusFilter();

signals:
    // The user asked for the last run's failures to be reported.
    void ReportRequested();

private:
    TqmStatusFigures Figures() const;

    // Named as their object names, by which the tests find them.
    TqmSummaryLabel* Text = nullptr;
    QLabel* Picture = nullptr;
    QProgressBar* Progress = nullptr;
    QComboBox* FilterBox = nullptr;

    TqmFileListModel& FRows;
    TqmListFilter& FFilter;
    const IRunView& FRun;
};

} // namespace lc
