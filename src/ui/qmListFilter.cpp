// The file list as the view shows it: rows of one kind only, in the order the user chose.
#include "ui/qmListFilter.h"

#include "ui/qmFileListModel.h"

#include <QLocale>
#include <algorithm>
#include <iterator>
#include <string_view>

namespace lc {

QString RowFilterName(TqmRowFilter filter) {
    switch (filter) {
    case TqmRowFilter::All:
        return TqmListFilter::tr("All files");
    case TqmRowFilter::Failed:
        return TqmListFilter::tr("Failed");
    case TqmRowFilter::Converted:
        return TqmListFilter::tr("Converted");
    case TqmRowFilter::Skipped:
        return TqmListFilter::tr("Skipped");
    case TqmRowFilter::Warned:
        return TqmListFilter::tr("With warnings");
    case TqmRowFilter::Waiting:
        return TqmListFilter::tr("Not converted yet");
    }
    return {};
}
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

// A row's text in UTF-16 for the collator. Sorting 100,000 rows compares about two million
// pairs: a short text in ASCII, the usual name, is widened on the stack, without allocating.
class TqmCollated {
public:
    explicit TqmCollated(std::string_view text) {
        unsigned char high = 0;
        for (const char c : text)
            high |= static_cast<unsigned char>(c);
        if (high < 0x80 && text.size() <= std::size(FAscii)) {
            std::copy(text.begin(), text.end(), FAscii);
            FView = QStringView(FAscii, static_cast<qsizetype>(text.size()));
        } else {
            FDecoded = RowText(text);
            FView = FDecoded;
        }
    }
    QStringView View() const { return FView; }

private:
    char16_t FAscii[120];
    QString FDecoded;
    QStringView FView;
};

// Orders two texts as the collator orders them whole. What both share up to a '/' weighs the
// same in both, and no contraction, accent or number reaches across a '/': only the rest is
// compared, for names in one folder their last part.
int Collate(const QCollator& collator, std::string_view a, std::string_view b) {
    const size_t most = std::min(a.size(), b.size());
    size_t shared = 0;
    while (shared < most && a[shared] == b[shared])
        ++shared;
    const size_t slash = a.substr(0, shared).rfind('/');
    const size_t skip = slash == std::string_view::npos ? 0 : slash + 1;
    return collator.compare(TqmCollated(a.substr(skip)).View(), TqmCollated(b.substr(skip)).View());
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

void TqmListFilter::sort(int column, Qt::SortOrder order) {
    if (column == 1 || column == 2) {
        const auto text = [this, column](int row) {
            const TqmFileListModel::TqmRow& item = FRows.Row(row);
            return column == 1 ? item.FileName() : item.Result();
        };
        // The rows of a run share their Source folder. As in Collate, what all of them share
        // up to a '/' weighs the same in each: only the rest is made into keys, a fraction of
        // the work and the memory.
        const int rows = FRows.rowCount();
        const std::string_view first = rows > 0 ? text(0) : std::string_view();
        size_t shared = first.size();
        for (int row = 1; row < rows && shared > 0; ++row) {
            const std::string_view other = text(row);
            const auto end = std::mismatch(
                first.begin(), first.begin() + static_cast<long>(std::min(shared, other.size())),
                other.begin());
            shared = static_cast<size_t>(end.first - first.begin());
        }
        const size_t slash = first.substr(0, shared).rfind('/');
        const size_t skip = slash == std::string_view::npos ? 0 : slash + 1;
        FKeys.reserve(static_cast<size_t>(rows));
        for (int row = 0; row < rows; ++row)
            FKeys.push_back(FCollator.sortKey(RowText(text(row).substr(skip))));
    }
    QSortFilterProxyModel::sort(column, order);
    // Kept only while it sorts. Rows that arrive later are put in their place by lessThan
    // collating their texts.
    std::vector<QCollatorSortKey>().swap(FKeys);
}

bool TqmListFilter::lessThan(const QModelIndex& left, const QModelIndex& right) const {
    const TqmFileListModel::TqmRow& a = FRows.Row(left.row());
    const TqmFileListModel::TqmRow& b = FRows.Row(right.row());
    int order = 0;
    switch (left.column()) {
    case 0:
        order = StatusRank(a) - StatusRank(b);
        break;
    default:
        if (const size_t l = static_cast<size_t>(left.row()), r = static_cast<size_t>(right.row());
            l < FKeys.size() && r < FKeys.size()) {
            order = FKeys[l].compare(FKeys[r]);
            break;
        }
        order = left.column() == 1 ? Collate(FCollator, a.FileName(), b.FileName())
                                   : Collate(FCollator, a.Result(), b.Result());
        break;
    }
    // Equal rows keep the batch's order.
    return order != 0 ? order < 0 : left.row() < right.row();
}

} // namespace lc
