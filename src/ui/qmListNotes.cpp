// What the file list says about itself: what to do while it is empty, and how many rows its
// filter hides.
#include "ui/qmListNotes.h"

#include "ui/qmFileListModel.h"
#include "ui/qmListFilter.h"

#include <QEvent>
#include <QLabel>
#include <QLocale>
#include <QTreeView>

namespace lc {

// Keeps two labels in step with the file list: a hint laid over the empty viewport, and a bar that
// tells how many rows the filter hides. Changed rows, a model reset and a changed filter all lead
// to Update, which reads both row counts afresh and keeps none of its own. Resizes of the viewport
// come in through the event filter and move only the hint.
TqmListNotes::TqmListNotes(QTreeView& view, TqmFileListModel& rows, TqmListFilter& filter)
    : QObject(&view), FViewport(*view.viewport()), FRows(rows), FFilter(filter) {
    lHint = new QLabel(view.viewport());
    lHint->setObjectName(QStringLiteral("lHint"));
    lHint->setText(tr("Drag & drop file(s) here and click \"Convert\" to convert them"));
    lHint->setAlignment(Qt::AlignCenter);
    lHint->setWordWrap(true);
    lHint->setEnabled(false); // drawn in the palette's quiet colour
    // Drops and clicks reach the list beneath it.
    lHint->setAttribute(Qt::WA_TransparentForMouseEvents);
    view.viewport()->installEventFilter(this);

    lHidden = new QLabel;
    lHidden->setObjectName(QStringLiteral("lHidden"));
    lHidden->setTextFormat(Qt::RichText);
    lHidden->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    lHidden->setContentsMargins(6, 3, 6, 3);
    lHidden->setFocusPolicy(Qt::TabFocus);
    connect(lHidden, &QLabel::linkActivated, this,
            [this] { FFilter.SetFilter(TqmRowFilter::All); });

    connect(&FRows, &TqmFileListModel::RowsChanged, this, &TqmListNotes::Update);
    connect(&FRows, &QAbstractItemModel::modelReset, this, &TqmListNotes::Update);
    connect(&FFilter, &TqmListFilter::FilterChanged, this, &TqmListNotes::Update);
    // The signals tell only of later changes, so the labels get their first state here.
    Update();
}

void TqmListNotes::Update() {
    const bool empty = FRows.rowCount() == 0;
    lHint->setVisible(empty);
    if (empty)
        PlaceHint();
    // The filter's model counts only the rows it lets through: 100 rows of which 97 pass give 3
    // hidden, and an empty list gives 0.
    const int hidden = FRows.rowCount() - FFilter.rowCount();
    lHidden->setVisible(hidden > 0);
    if (hidden > 0)
        lHidden->setText(
            tr("%1 rows hidden by the filter \u201c%2\u201d \u2013 <a href=\"all\">show all</a>")
                .arg(QLocale().toString(hidden), RowFilterName(FFilter.Filter()).toHtmlEscaped()));
}

bool TqmListNotes::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &FViewport && event->type() == QEvent::Resize)
        PlaceHint();
    // The base class answers false, so the viewport still handles its own resize.
    return QObject::eventFilter(watched, event);
}

void TqmListNotes::PlaceHint() {
    // A viewport of 400 by 300 leaves the hint 352 by 252, within which it wraps and centres.
    lHint->setGeometry(FViewport.rect().adjusted(24, 24, -24, -24));
}

} // namespace lc
