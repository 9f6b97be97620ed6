// The rows of the file list: one per work item of the current batch, fed from any thread.
#pragma once

#include <QAbstractTableModel>
#include <QTimer>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace lc {

// What a search or converter thread reports about one work item.
struct TqmRowUpdate {
    uint64_t Generation = 0; // the batch the update belongs to
    int Index = 0;
    int Status = 0; // 0 waiting or converting, 1 success, 2 failure (results only)
    std::string FileName;
    std::string Message;
    std::string Kept;       // why a converted item's source was kept (results only)
    std::string Warning;    // what a converted item's text lacks of its source (results only)
    bool HasResult = false; // a converter's result: sets the Result column too
};

// Columns "Status" (an image, and words for screen readers), "File Name", "Result". An item's
// report makes its row (image 0); its result sets the image and the Result column. Updates may be
// posted from any thread; they are applied on the GUI thread in the order they were posted,
// coalesced on a short timer so that a batch of 100,000 files does not flood the view. Updates of
// an earlier generation (a batch that has since been replaced) are dropped.
class TqmFileListModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    // A row's texts are kept in UTF-8, in one block: held as three QStrings, the paths of a
    // list of 100,000 rows took twice their bytes and three of the allocator's blocks a row,
    // the largest part of a big run's memory.
    class TqmRow {
    public:
        int Status = 0;
        std::string_view FileName() const { return {FTexts.get(), FFileNameSize}; }
        // The first line of the message only.
        std::string_view Result() const { return {FTexts.get() + FFileNameSize, FResultSize}; }
        // The first line of why its source was kept (SourceKept), or of what its text lacks of
        // its source, for a converted item.
        std::string_view Warning() const {
            return {FTexts.get() + FFileNameSize + FResultSize, FWarningSize};
        }
        void SetTexts(std::string_view fileName, std::string_view result, std::string_view warning);
        // A skipped item succeeds without a target to show for it.
        bool Skipped() const { return Status == 1 && FResultSize == 0; }
        bool Warned() const { return Status == 1 && FWarningSize != 0; }
        bool SourceKept = false;

    private:
        std::unique_ptr<char[]> FTexts;
        uint32_t FFileNameSize = 0;
        uint32_t FResultSize = 0;
        uint32_t FWarningSize = 0;
    };

    explicit TqmFileListModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // Clears the rows and starts a new generation; returns it. GUI thread only.
    uint64_t NewGeneration();
    uint64_t Generation() const;
    // The folder a searched list lies in, with its trailing delimiter: the File Name column
    // shows the paths below it relative to it (the full path is its tool tip). GUI thread only;
    // a new generation forgets it.
    void SetBaseFolder(std::string folder);
    // A row's file name as the File Name column shows it.
    std::string_view ShownName(std::string_view fileName) const;
    // Thread-safe.
    void Post(const TqmRowUpdate& update);
    // Applies everything posted so far. GUI thread only.
    void Flush();

    const TqmRow& Row(int row) const { return FRows[static_cast<size_t>(row)]; }
    // Counts of the current rows by status (0, 1, 2).
    int CountOf(int status) const { return FCounts[status]; }
    // Rows of status 1 that were skipped rather than converted.
    int SkippedCount() const { return FSkipped; }
    // Rows of status 1 whose source was kept for a reason the user should see.
    int WarnedCount() const { return FWarned; }

signals:
    // After a flush changed any row.
    void RowsChanged();

private:
    // An update waiting for the GUI thread, its texts (the file name and the first lines of the
    // message and of why the source was kept) in the queue's one buffer. Each posted update
    // lived in blocks of the posting thread until a tick took it, and the blocks freed between a
    // search's items left that thread's heap full of holes for the rest of the run.
    struct TqmPending {
        uint64_t Generation = 0;
        int Index = 0;
        int Status = 0;
        bool HasResult = false;
        bool SourceKept = false;
        uint32_t Sizes[3] = {0, 0, 0};
    };
    struct TqmPendingQueue {
        std::vector<TqmPending> Updates;
        std::string Texts;
    };

    // Applies up to `limit` of the posted updates, oldest first.
    void Apply(size_t limit);
    void Apply(const TqmPending& update, const char* texts, std::vector<TqmRow>& added,
               int& firstChanged, int& lastChanged);

    // In blocks that never move: growing a list of 100,000 rows in one block held the old and
    // the new block at once, the largest part of a big run's memory.
    std::deque<TqmRow> FRows;
    int FCounts[3] = {0, 0, 0};
    int FSkipped = 0;
    int FWarned = 0;
    QTimer FTimer;
    std::string FBaseFolder;

    mutable std::mutex FLock; // guards the two fields below
    TqmPendingQueue FPending;
    uint64_t FGeneration = 1;
};

// The role the list's order reads; changes of a row announce it only for the columns whose
// order they can change.
constexpr int kSortRole = Qt::UserRole + 1;

// The text a row shows in the Result column: the message up to its first line break.
std::string_view FirstLine(std::string_view message);

// A row's text as the view shows it.
QString RowText(std::string_view text);

// What the status cell says to a screen reader and in its tool tip: "Converted", "Failed:
// <reason>", "Kept: <reason>", "Skipped" or "Not converted yet".
QString StatusDescription(const TqmFileListModel::TqmRow& row);

} // namespace lc
