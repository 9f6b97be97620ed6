// The folder search on the batch's own thread: files first, then subfolders, depth first.
#include "batch/qmBatch.h"
#include "batch/qmSourceDisposal.h"
#include "batch/qmSourceRule.h"
#include "platform/qmFileOps.h"
#include "platform/qmFileSystem.h"
#include "platform/qmFolderReader.h"
#include "platform/qmPaths.h"
#include "project/qmProject.h"

#include <algorithm>
#include <cerrno>
#include <memory>
#include <optional>
#include <unordered_set>
#include <utility>
#include <vector>

namespace lc {

namespace {

char FoldAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Names without regard to ASCII case, then byte by byte so that the order is total.
bool NameOrder(const std::string& a, const std::string& b) {
    const auto folded = [](char x, char y) { return FoldAscii(x) < FoldAscii(y); };
    if (std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), folded))
        return true;
    if (std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end(), folded))
        return false;
    return a < b;
}

// The walk of one search. Each real folder is searched once, identified by device and inode,
// so a symbolic link to an ancestor (a folder cycle) or a second link to the same folder
// cannot make the walk loop or append a file twice.
class TqmFolderSearch {
public:
    TqmFolderSearch(TqmBatch& batch, TqmSourceRule rule, bool putsAsidesBack, std::stop_token stop)
        : FBatch(batch), FRule(std::move(rule)), FPutsAsidesBack(putsAsidesBack),
          FStop(std::move(stop)) {}

    // `folder` ends with the delimiter, or is empty for the current folder.
    void SearchFolder(const std::string& folder, bool recurse) {
        std::vector<std::pair<std::string, std::optional<TqmFileId>>> files;
        std::vector<std::string> subfolders;
        std::vector<std::string> asides;
        {
            TqmFolderReader reader = FileOps().ListFolder(folder);
            if (reader.Error() != 0) {
                Unreadable(folder, reader.Error());
                return;
            }
            if (!FVisited.insert(reader.Id()).second)
                return;
            if (FRule.KeepsOut(reader.Id())) {
                FBatch.NotePassedOver(CountPassedOver(reader, folder, recurse));
                return;
            }
            TqmFolderEntry entry;
            while (!FStop.stop_requested()) {
                if (!reader.Next(entry)) {
                    // What was listed before the error is still searched.
                    if (reader.Error() != 0)
                        Unreadable(folder, reader.Error());
                    break;
                }
                const std::string_view name = entry.Name;
                // The batch's filter tests the whole path as the file is added.
                if (entry.Type == TqmEntryType::File && FRule.TakesName(name, entry.Hidden))
                    files.emplace_back(name, entry.Linked);
                else if (FPutsAsidesBack && entry.Type == TqmEntryType::File && IsAside(name))
                    asides.emplace_back(name);
                else if (entry.Type == TqmEntryType::Folder && recurse &&
                         TqmSourceRule::Enters(entry.Hidden))
                    subfolders.emplace_back(name);
            }
        }
        // A killed run's asides are its sources: back under their names, they are searched as
        // any file there, and finished by the conversion's own checks.
        for (const std::string& name : asides) {
            const TqmAsideFound found = PutAsideBack(folder, name);
            if (!found.Said.empty())
                FBatch.OnAside(folder + name, found.Said, !found.PutBack);
            if (const std::string owner = AsideOwner(name);
                found.PutBack && FRule.TakesName(owner, TqmSourceRule::HiddenName(owner)))
                files.emplace_back(owner, std::nullopt);
        }
        // The directory hands its entries out in no useful order; users read the list (and
        // compare runs) by name, so each folder's files and subfolders are taken sorted.
        std::sort(files.begin(), files.end(),
                  [](const auto& a, const auto& b) { return NameOrder(a.first, b.first); });
        std::sort(subfolders.begin(), subfolders.end(), NameOrder);
        for (size_t i = 0; i < files.size(); ++i) {
            FBatch.WaitForRoom(FStop);
            if (FStop.stop_requested())
                return;
            FBatch.AddSearched(folder + files[i].first, i + 1 < files.size(), files[i].second);
        }
        // The folder is closed before descending, so deep trees hold one handle at a time.
        for (const std::string& sub : subfolders) {
            if (FStop.stop_requested())
                return;
            SearchFolder(folder + sub + kPathDelimiter, recurse);
        }
    }

private:
    // The documents the search would have taken in the excluded folder, so that the run can
    // say how many it passed over; what cannot be listed there counts nothing.
    int CountPassedOver(TqmFolderReader& reader, const std::string& folder, bool recurse) {
        int count = 0;
        std::vector<std::string> subfolders;
        TqmFolderEntry entry;
        while (!FStop.stop_requested() && reader.Next(entry)) {
            const std::string_view name = entry.Name;
            if (entry.Type == TqmEntryType::File && FRule.TakesName(name, entry.Hidden))
                ++count;
            else if (entry.Type == TqmEntryType::Folder && recurse &&
                     TqmSourceRule::Enters(entry.Hidden))
                subfolders.emplace_back(name);
        }
        for (const std::string& sub : subfolders) {
            TqmFolderReader inner = FileOps().ListFolder(folder + sub + kPathDelimiter);
            if (inner.Error() == 0 && FVisited.insert(inner.Id()).second)
                count += CountPassedOver(inner, folder + sub + kPathDelimiter, recurse);
        }
        return count;
    }

    // A folder that cannot be opened or listed is a failed item, so that the list, the counts
    // and the log tell of the files it hides; one that is gone (removed while the search ran)
    // hides nothing.
    void Unreadable(const std::string& folder, int error) {
        if (error == ENOENT || error == ENOTDIR)
            return;
        std::string path = folder.empty() ? std::string(".") : folder;
        if (path.size() > 1 && path.back() == kPathDelimiter)
            path.pop_back();
        FBatch.AddFailedItem(path, "Cannot open folder \"" + path + "\". " + SystemReason(error));
    }

    TqmBatch& FBatch;
    const TqmSourceRule FRule;
    const bool FPutsAsidesBack;
    const std::stop_token FStop;
    std::unordered_set<TqmFileId, TqmFileIdHash> FVisited;
};

} // namespace

void TqmBatch::Execute(std::stop_token stop) {
    try {
        TqmSourceRule rule = TqmSourceRule::OfProject(Paths()->FileMask);
        ChangePaths([&](TqmBatchPaths& paths) {
            paths.ExtraPattern = rule.Extra();
            paths.SkipHidden = !rule.TakesHidden();
        });
        const std::shared_ptr<const TqmBatchPaths> paths = Paths();
        const bool tidies =
            Project && (Project->DeleteSource() || !Project->RenameSource().empty());
        rule.KeepOut(paths->TargetFolder, paths->SourceFolder);
        TqmFolderSearch search(*this, std::move(rule), tidies && OnAside, stop);
        search.SearchFolder(paths->SourceFolder, paths->Subdirs);
    } catch (...) {
        // An error while searching (from a receiver of OnNode, say) ends the search unreported.
    }
    MarkSearchDone();
    if (OnSearchDone)
        OnSearchDone();
}

} // namespace lc
