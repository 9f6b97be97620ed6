// The rows of the file list: one per work item of the current batch, fed from any thread.
#include "ui/qmFileListModel.h"

#include "ui/qmCoreTexts.h"
#include "ui/qmIcons.h"

#include <algorithm>
#include <limits>

namespace lc {
namespace {

// Long enough to gather a search's burst into one view update, short enough to feel live.
constexpr int kFlushDelayMs = 40;
// A tick applies at most this many updates, so that a burst of 100,000 never freezes the
// window for long; the rest follows on the next ticks.
constexpr size_t kUpdatesPerTick = 20000;

int ClampStatus(int status) {
    return status == 1 || status == 2 ? status : 0;
}

// Lengths are kept in 32 bits; a text past 1 GiB is cut rather than let a sum of them wrap.
uint32_t TextSize(std::string_view text) {
    return static_cast<uint32_t>(std::min<size_t>(text.size(), uint32_t{1} << 30));
}

TqmImage StatusImage(const TqmFileListModel::TqmRow& row) {
    if (row.Warned())
        return TqmImage::Warning;
    return static_cast<TqmImage>(row.Status);
}

} // namespace

QString StatusDescription(const TqmFileListModel::TqmRow& row) {
    if (row.Status == 2)
        return TqmFileListModel::tr("Failed: %1").arg(CoreText(row.Result()));
    if (row.Warned())
        return row.SourceKept ? TqmFileListModel::tr("Kept: %1").arg(CoreText(row.Warning()))
                              : TqmFileListModel::tr("Warning: %1").arg(CoreText(row.Warning()));
    if (row.Skipped())
        return TqmFileListModel::tr("Skipped");
    return row.Status == 1 ? TqmFileListModel::tr("Converted")
                           : TqmFileListModel::tr("Not converted yet");
}

std::string_view FirstLine(std::string_view message) {
    return message.substr(0, message.find_first_of("\r\n"));
}

QString RowText(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

void TqmFileListModel::TqmRow::SetTexts(std::string_view fileName, std::string_view result,
                                        std::string_view warning) {
    FFileNameSize = TextSize(fileName);
    FResultSize = TextSize(result);
    FWarningSize = TextSize(warning);
    const size_t size = size_t{FFileNameSize} + FResultSize + FWarningSize;
    FTexts.reset(size == 0 ? nullptr : new char[size]);
    char* at = FTexts.get();
    at = std::copy_n(fileName.data(), FFileNameSize, at);
    at = std::copy_n(result.data(), FResultSize, at);
    std::copy_n(warning.data(), FWarningSize, at);
}

TqmFileListModel::TqmFileListModel(QObject* parent) : QAbstractTableModel(parent) {
    FTimer.setSingleShot(true);
    FTimer.setInterval(kFlushDelayMs);
    connect(&FTimer, &QTimer::timeout, this, [this] { Apply(kUpdatesPerTick); });
}

int TqmFileListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(FRows.size());
}

int TqmFileListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 3;
}

QVariant TqmFileListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= static_cast<int>(FRows.size()))
        return {};
    const TqmRow& row = FRows[static_cast<size_t>(index.row())];
    switch (index.column()) {
    case 0:
        if (role == Qt::DecorationRole)
            return ImageListIcon(StatusImage(row));
        if (role == Qt::AccessibleTextRole || role == Qt::ToolTipRole)
            return StatusDescription(row);
        break;
    case 1:
        if (role == Qt::DisplayRole)
            return RowText(ShownName(row.FileName()));
        if (role == Qt::ToolTipRole)
            return RowText(row.FileName());
        break;
    case 2:
        if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
            break;
        // A converted item whose source was kept shows why beside its target, one whose text
        // lacks part of its source what it lacks.
        // A failure is the core's words; a result is a path.
        if (row.Status == 2)
            return CoreText(row.Result());
        if (!row.Warned())
            return RowText(row.Result());
        return row.SourceKept
                   ? tr("%1 (kept: %2)").arg(RowText(row.Result()), CoreText(row.Warning()))
                   : tr("%1 (%2)").arg(RowText(row.Result()), CoreText(row.Warning()));
    }
    return {};
}

QVariant TqmFileListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal)
        return {};
    if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole)
        return {};
    switch (section) {
    case 0:
        return tr("Status");
    case 1:
        return tr("File Name");
    case 2:
        return tr("Result");
    }
    return {};
}

uint64_t TqmFileListModel::NewGeneration() {
    uint64_t generation;
    {
        std::lock_guard guard(FLock);
        generation = ++FGeneration;
        FPending = {};
    }
    beginResetModel();
    FRows.clear();
    FBaseFolder.clear();
    std::fill(std::begin(FCounts), std::end(FCounts), 0);
    FSkipped = 0;
    FWarned = 0;
    endResetModel();
    emit RowsChanged();
    return generation;
}

void TqmFileListModel::SetBaseFolder(std::string folder) {
    FBaseFolder = std::move(folder);
    if (!FRows.empty())
        emit dataChanged(index(0, 1), index(static_cast<int>(FRows.size()) - 1, 1),
                         {Qt::DisplayRole});
}

std::string_view TqmFileListModel::ShownName(std::string_view fileName) const {
    if (FBaseFolder.empty() || fileName.size() <= FBaseFolder.size() ||
        !fileName.starts_with(FBaseFolder))
        return fileName;
    return fileName.substr(FBaseFolder.size());
}

uint64_t TqmFileListModel::Generation() const {
    std::lock_guard guard(FLock);
    return FGeneration;
}

void TqmFileListModel::Post(const TqmRowUpdate& update) {
    // A kept source says why; a text that lacks part of its source says what, once.
    const std::string_view texts[3] = {
        update.FileName, FirstLine(update.Message),
        FirstLine(update.Kept.empty() ? update.Warning : update.Kept)};
    bool first;
    {
        std::lock_guard guard(FLock);
        if (update.Generation != FGeneration)
            return;
        first = FPending.Updates.empty();
        TqmPending& pending = FPending.Updates.emplace_back();
        pending.Generation = update.Generation;
        pending.Index = update.Index;
        pending.Status = update.Status;
        pending.HasResult = update.HasResult;
        pending.SourceKept = !update.Kept.empty();
        for (size_t i = 0; i < std::size(texts); ++i) {
            pending.Sizes[i] = TextSize(texts[i]);
            FPending.Texts.append(texts[i].data(), pending.Sizes[i]);
        }
    }
    // One wake-up per burst: the timer then takes everything that arrived meanwhile.
    if (first)
        QMetaObject::invokeMethod(
            &FTimer,
            [this] {
                if (!FTimer.isActive())
                    FTimer.start();
            },
            Qt::QueuedConnection);
}

void TqmFileListModel::Flush() {
    Apply(std::numeric_limits<size_t>::max());
}

void TqmFileListModel::Apply(size_t limit) {
    TqmPendingQueue taken;
    uint64_t generation;
    {
        std::lock_guard guard(FLock);
        std::swap(taken, FPending);
        generation = FGeneration;
        if (taken.Updates.size() > limit) {
            // The rest waits for the next tick, ahead of anything posted since.
            size_t bytes = 0;
            for (size_t i = 0; i < limit; ++i)
                bytes += size_t{taken.Updates[i].Sizes[0]} + taken.Updates[i].Sizes[1] +
                         taken.Updates[i].Sizes[2];
            FPending.Updates.assign(taken.Updates.begin() + static_cast<ptrdiff_t>(limit),
                                    taken.Updates.end());
            FPending.Texts.assign(taken.Texts, bytes);
            taken.Updates.resize(limit);
            taken.Texts.resize(bytes);
            FTimer.start();
        }
    }
    if (taken.Updates.empty())
        return;
    // New rows are gathered and inserted in one step; rows are only ever appended at the end.
    std::vector<TqmRow> added;
    int firstChanged = -1;
    int lastChanged = -1;
    const char* texts = taken.Texts.data();
    for (const TqmPending& update : taken.Updates) {
        if (update.Generation == generation)
            Apply(update, texts, added, firstChanged, lastChanged);
        texts += size_t{update.Sizes[0]} + update.Sizes[1] + update.Sizes[2];
    }
    if (!added.empty()) {
        const int count = static_cast<int>(FRows.size());
        beginInsertRows({}, count, count + static_cast<int>(added.size()) - 1);
        FRows.insert(FRows.end(), std::make_move_iterator(added.begin()),
                     std::make_move_iterator(added.end()));
        endInsertRows();
    }
    if (firstChanged >= 0) {
        // A result changes a row's status and result, never its file name: a list sorted by
        // name need not be sorted again for it (kSortRole marks what the order reads).
        const QList<int> shown = {Qt::DisplayRole, Qt::DecorationRole, Qt::ToolTipRole,
                                  Qt::AccessibleTextRole};
        emit dataChanged(index(firstChanged, 0), index(lastChanged, 0),
                         shown + QList<int>{kSortRole});
        emit dataChanged(index(firstChanged, 1), index(lastChanged, 1), shown);
        emit dataChanged(index(firstChanged, 2), index(lastChanged, 2),
                         shown + QList<int>{kSortRole});
    }
    emit RowsChanged();
}

void TqmFileListModel::Apply(const TqmPending& update, const char* texts,
                             std::vector<TqmRow>& added, int& firstChanged, int& lastChanged) {
    const std::string_view fileName(texts, update.Sizes[0]);
    const std::string_view result(texts + update.Sizes[0], update.Sizes[1]);
    const std::string_view warning(texts + update.Sizes[0] + update.Sizes[1], update.Sizes[2]);
    const int existing = static_cast<int>(FRows.size());
    const int known = existing + static_cast<int>(added.size());
    const int status = ClampStatus(update.Status);
    if (update.Index < known) {
        // An item's own report that arrives after its result carries nothing newer: the
        // status it read may even predate the conversion.
        if (!update.HasResult)
            return;
        TqmRow& row = update.Index < existing ? FRows[static_cast<size_t>(update.Index)]
                                              : added[static_cast<size_t>(update.Index - existing)];
        --FCounts[row.Status];
        FSkipped -= row.Skipped();
        FWarned -= row.Warned();
        row.Status = status;
        row.SetTexts(fileName, result, warning);
        row.SourceKept = update.SourceKept;
        ++FCounts[row.Status];
        FSkipped += row.Skipped();
        FWarned += row.Warned();
        if (update.Index < existing) {
            firstChanged = firstChanged < 0 ? update.Index : std::min(firstChanged, update.Index);
            lastChanged = std::max(lastChanged, update.Index);
        }
        return;
    }
    // Items are reported in index order, so a missing row is always the next one; a result
    // that overtook its item's own report creates the row here.
    TqmRow row;
    if (update.HasResult) {
        row.Status = status;
        row.SetTexts(fileName, result, warning);
        row.SourceKept = update.SourceKept;
    } else {
        row.SetTexts(fileName, {}, {});
    }
    ++FCounts[row.Status];
    FSkipped += row.Skipped();
    FWarned += row.Warned();
    added.push_back(std::move(row));
}

} // namespace lc
