// The file list as the view shows it: rows of one kind only, in the order the user chose.
#include "ui/qmListFilter.h"

#include "ui/qmFileListModel.h"

namespace lc {

TqmListFilter::TqmListFilter(TqmFileListModel& rows, QObject* parent)
    : QSortFilterProxyModel(parent), FRows(rows) {
    setSourceModel(&rows);
}

void TqmListFilter::SetFilter(TqmRowFilter filter) {
    if (filter == FFilter)
        return;
    FFilter = filter;
    invalidateRowsFilter();
    emit FilterChanged();
}

int TqmListFilter::SourceRow(int viewRow) const {
    return mapToSource(index(viewRow, 0)).row();
}

bool TqmListFilter::filterAcceptsRow(int sourceRow, const QModelIndex&) const {
    const TqmFileListModel::TqmRow& row = FRows.Row(sourceRow);
    switch (FFilter) {
    case TqmRowFilter::Failed:
        return row.Status == 2;
    case TqmRowFilter::Converted:
        return row.Status == 1 && !row.Skipped();
    case TqmRowFilter::Skipped:
        return row.Skipped();
    case TqmRowFilter::All:
        break;
    }
    return true;
}

} // namespace lc
