// The file list as the view shows it: rows of one kind only, in the order the user chose.
#include "ui/qmListFilter.h"

#include "ui/qmFileListModel.h"

#include <QLocale>

namespace lc {
namespace {

// Failures first when the status column is sorted ascending: they are what the user looks for.
int StatusRank(const TqmFileListModel::TqmRow& row) {
    if (row.Status == 2)
        return 0;
    if (row.Warned())
        return 1;
    if (row.Status == 1)
        return row.Skipped() ? 3 : 2;
    return 4;
}

} // namespace

TqmListFilter::TqmListFilter(TqmFileListModel& rows, QObject* parent)
    : QSortFilterProxyModel(parent), FRows(rows) {
    // The C locale's collator compares code points, case and digits included, as no file
    // manager does; without a language of the user's, English rules order the names.
    if (QLocale().language() == QLocale::C)
        FCollator.setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    FCollator.setNumericMode(true);
    setSortRole(kSortRole);
    FCollator.setCaseSensitivity(Qt::CaseInsensitive);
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
    case TqmRowFilter::Warned:
        return row.Warned();
    case TqmRowFilter::Waiting:
        return row.Status == 0;
    case TqmRowFilter::All:
        break;
    }
    return true;
}

bool TqmListFilter::lessThan(const QModelIndex& left, const QModelIndex& right) const {
    const TqmFileListModel::TqmRow& a = FRows.Row(left.row());
    const TqmFileListModel::TqmRow& b = FRows.Row(right.row());
    int order = 0;
    switch (left.column()) {
    case 0:
        order = StatusRank(a) - StatusRank(b);
        break;
    case 1:
        order = FCollator.compare(a.FileName, b.FileName);
        break;
    default:
        order = FCollator.compare(a.Result, b.Result);
        break;
    }
    // Equal rows keep the batch's order.
    return order != 0 ? order < 0 : left.row() < right.row();
}

} // namespace lc
