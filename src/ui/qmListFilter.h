// The file list as the view shows it: rows of one kind only, in the order the user chose.
#pragma once

#include <QCollator>
#include <QSortFilterProxyModel>
#include <vector>

namespace lc {

class TqmFileListModel;

// Which rows the list shows; the order is that of the filter box.
enum class TqmRowFilter { All, Failed, Converted, Skipped, Warned, Waiting };

// What the filter box calls each kind, in the user's language.
QString RowFilterName(TqmRowFilter filter);

// Sits between the rows and the view. Rows keep the batch's order until a column header is
// clicked; the filter and the order follow the rows as results arrive.
class TqmListFilter final : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit TqmListFilter(TqmFileListModel& rows, QObject* parent = nullptr);

    TqmRowFilter Filter() const { return FFilter; }
    void SetFilter(TqmRowFilter filter);
    // The row of the file list behind a row of the view.
    int SourceRow(int viewRow) const;
    // A header's click: a text column's texts are made into the collator's keys once, so that
    // the two million comparisons of 100,000 rows compare keys instead of collating texts.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

signals:
    void FilterChanged();

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
    // Status by kind (failed, kept, converted, skipped, waiting); the texts as the desktop's file
    // manager orders names: by the user's language, without case, numbers by their value.
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    TqmFileListModel& FRows;
    TqmRowFilter FFilter = TqmRowFilter::All;
    QCollator FCollator;
    // While sort() runs: each row's key of the column being sorted, by the list's row.
    std::vector<QCollatorSortKey> FKeys;
};

} // namespace lc
