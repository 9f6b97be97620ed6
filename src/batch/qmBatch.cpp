// The batch queue: appending, handing out in list order, counting results, and the worker loop.
#include "batch/qmBatch.h"

#include "match/VBScriptRegex.h"
#include "match/qmFileFilter.h"
#include "match/qmMatchBase.h"
#include "platform/qmFileSystem.h"
#include "platform/qmPaths.h"
#include "platform/qmText.h"
#include "project/qmProject.h"

#include <algorithm>
#include <system_error>

namespace lc {

// Feeds converter threads from one growing list of items. SetSource publishes the paths and starts
// the search thread, whose finds are appended to the list, or a file given by hand goes in
// instead. Each worker loops in Execute, takes an item from NextNode, processes it and has its
// result stored under the lock, until the search has ended and the list is drained. FLock guards
// the list and the error records, FTargetLock the target names and folders, and the paths are read
// as snapshots without either.
bool SkipTildeFiles = false;

TqmBatch::TqmBatch() = default;

TqmBatch::~TqmBatch() {
    Terminate();
    // The search thread works on this object's members until it ends, so it must be joined before
    // they are cleared and destroyed.
    WaitFor();
    Clear();
}

void TqmBatch::SetSource(std::string_view source, std::string_view target, bool subdirs,
                         bool makeTarget) {
    const std::string sourceText = NormalizePath(source);
    const std::string targetFolder = NormalizePath(target);
    // SourceFolder holds the whole source, mask included, until the split below. An empty target
    // that throws in between leaves it in that form.
    ChangePaths([&](TqmBatchPaths& paths) {
        paths.SourceFolder = sourceText;
        paths.TargetFolder = targetFolder;
    });
    // A project with another path delimiter describes paths foreign to this platform, so no folder
    // is made for it here.
    const char delimiter = Project ? Project->PathDelimiter : kPathDelimiter;
    if (makeTarget && delimiter == kPathDelimiter && !DirectoryExists(targetFolder)) {
        if (targetFolder.empty())
            throw EFileError("Unable to create directory", {});
        // A folder that cannot be made shows up later, item by item, when targets are named.
        ForceDirectories(targetFolder);
    }
    ChangePaths([&](TqmBatchPaths& paths) {
        paths.FileMask = ExtractFileName(sourceText);
        paths.SourceFolder = ExtractFilePath(sourceText);
        paths.Subdirs = subdirs;
    });
    const std::lock_guard guard(FLock);
    // A later call therefore changes only the paths. Clear does not reset FSearchStarted, so a
    // batch starts its search at most once.
    if (FSearchDone || FSearchStarted)
        return;
    try {
        // Started with FLock held: the new thread cannot append or end the search before
        // FSearchStarted is set.
        FSearch = std::jthread([this](std::stop_token stop) { Execute(std::move(stop)); });
        FSearchStarted = true;
    } catch (const std::system_error&) {
        // Without a search thread nothing will come; converters must not wait for it.
        FSearchDone = true;
        FWork.notify_all();
        throw;
    }
}

namespace {
// Items gathered before a run of appends wakes the converters waiting for work.
constexpr size_t kWakeGroup = 32;

// The folder part of a path: up to and with its last delimiter.
std::string_view FolderOf(std::string_view path) {
    size_t end = path.size();
    while (end > 0 && !IsPathDelimiter(path[end - 1]))
        --end;
    return path.substr(0, end);
}

} // namespace

void TqmBatch::AddFile(const std::string& fileName, bool moreFollow) {
    std::optional<TqmFileId> id;
    if (TqmFileStatus st; FileOps().Stat(fileName, st) == 0)
        id = st.Id;
    AddSearched(fileName, moreFollow, id);
}

void TqmBatch::AddSearched(const std::string& fileName, bool moreFollow,
                           std::optional<TqmFileId> known) {
    std::string failure;
    // A refusal without a reason means the filter said no, and the path is dropped. A refusal with
    // a reason means it could not be tested, and the path goes on as a failed item.
    if (!AcceptsFile(fileName, &failure) && failure.empty())
        return;
    Append(fileName, failure, moreFollow, known);
}

void TqmBatch::AddFailedItem(const std::string& path, const std::string& message) {
    Append(path, message, false, std::nullopt);
}

void TqmBatch::Append(const std::string& fileName, const std::string& failure, bool moreFollow,
                      std::optional<TqmFileId> known) {
    TqmNode* node = nullptr;
    size_t wake = 0; // items waiting converters may take, when they are to be woken
    {
        const std::lock_guard guard(FLock);
        // Converting one file twice would leave a second text beside the first, and the
        // second conversion would find its source gone.
        if (known && !FSourceIds.insert(*known).second)
            return;
        FNodes.push_back(
            std::make_unique<TqmNode>(fileName, FFirstIndex + static_cast<int>(FNodes.size())));
        node = FNodes.back().get();
        node->SourceId = known;
        const std::string_view folder = FolderOf(node->FileName);
        auto entry = FFolderIndex.find(folder);
        if (entry == FFolderIndex.end()) {
            FFolders.push_back({std::string(folder), {}, 0});
            entry = FFolderIndex.emplace(FFolders.back().Folder, std::prev(FFolders.end())).first;
        }
        entry->second->Items.push_back(node);
        if (!failure.empty()) {
            node->Status = 2;
            node->Message = failure;
        }
        const size_t pending =
            static_cast<size_t>(FFirstIndex) + FNodes.size() - static_cast<size_t>(FNextIndex);
        if (FWaiting > 0 && (!moreFollow || pending >= kWakeGroup))
            wake = pending;
    }
    if (!failure.empty())
        AddError(failure);
    // Busy converters come back for items by themselves; a wake-up costs a system call.
    if (wake > 1)
        FWork.notify_all();
    else if (wake == 1)
        FWork.notify_one();
    if (OnNode)
        OnNode(*this, *node);
}

void TqmBatch::AddSingleFile(const std::string& fileName) {
    AddFile(fileName);
    MarkSearchDone();
}

void TqmBatch::MarkSearchDone() {
    {
        // Setting the flag under the lock keeps a converter from testing it, finding it false and
        // going to sleep just after the wake-up has passed.
        const std::lock_guard guard(FLock);
        FSearchDone = true;
    }
    FWork.notify_all();
}

TqmNode* TqmBatch::NextNode(std::stop_token giveUp) {
    TqmHandOut place;
    TqmNode* node = NextNode(place, std::move(giveUp));
    EndHandOut(place);
    return node;
}

void TqmBatch::EndHandOut(TqmHandOut& place) {
    const std::lock_guard guard(FLock);
    LeaveFolder(place);
}

void TqmBatch::LeaveFolder(TqmHandOut& place) {
    TqmFolderWork* folder = place.Folder;
    place.Folder = nullptr;
    if (!folder || --folder->Workers > 0 || !folder->Items.empty())
        return;
    const auto entry = FFolderIndex.find(folder->Folder);
    FFolders.erase(entry->second);
    FFolderIndex.erase(entry);
}

TqmNode* TqmBatch::TakeNode(TqmHandOut& place) {
    if (!place.Folder || place.Folder->Items.empty()) {
        // The first folder nobody works in; else the one with the fewest converters. Folders
        // without items have a converter (the others are dropped), so few are passed over.
        TqmFolderWork* chosen = nullptr;
        for (TqmFolderWork& folder : FFolders) {
            if (folder.Items.empty() || &folder == place.Folder)
                continue;
            if (!chosen || folder.Workers < chosen->Workers)
                chosen = &folder;
            if (folder.Workers == 0)
                break;
        }
        if (!chosen)
            return nullptr;
        LeaveFolder(place);
        place.Folder = chosen;
        ++chosen->Workers;
    }
    TqmNode* node = place.Folder->Items.front();
    place.Folder->Items.pop_front();
    ++FNextIndex;
    return node;
}

TqmNode* TqmBatch::NextNode(TqmHandOut& place, std::stop_token giveUp) {
    std::unique_lock lock(FLock);
    const auto ready = [this] {
        return FNextIndex < FFirstIndex + static_cast<int>(FNodes.size()) || FSearchDone;
    };
    if (!ready()) {
        ++FWaiting;
        const bool woken = FWork.wait(lock, giveUp, ready);
        --FWaiting;
        if (!woken)
            return nullptr;
    }
    if (TqmNode* node = TakeNode(place)) {
        if (FSearchWaits && Pending() <= kAheadMost / 2) {
            FSearchWaits = false;
            FRoom.notify_all();
        }
        return node;
    }
    // Read in the same locked section as the list: the search sets this only after its last
    // append, so no item can be missed.
    FExhausted = true;
    return nullptr;
}

void TqmBatch::AddSuccess() {
    FSuccessCount.fetch_add(1, std::memory_order_relaxed);
}

void TqmBatch::AddError(const std::string& message) {
    const std::lock_guard guard(FLock);
    ++FErrorCount;
    // A run with millions of failures keeps as many as its report can show, and a count.
    if (FErrors.size() >= kKeptErrors) {
        if (!FErrorKeys.contains(SameTextKey(message)))
            ++FErrorsLeftOut;
        return;
    }
    // A run with thousands of distinct failures must not compare each with all before it.
    if (FErrorKeys.insert(SameTextKey(message)).second)
        FErrors.push_back(message);
}

void TqmBatch::SetNodeResult(TqmNode& node, int status, std::string message, std::string kept) {
    const std::lock_guard guard(FLock);
    node.Status = status;
    node.Message = std::move(message);
    // A call without `kept` empties whatever reason was stored before.
    node.Kept = std::move(kept);
}

void TqmBatch::SetNodeWarning(TqmNode& node, std::string warning) {
    const std::lock_guard guard(FLock);
    node.Warning = std::move(warning);
}

void TqmBatch::ReleaseClaim(const std::string& path) {
    if (!FReleases)
        return;
    const uint64_t key = std::hash<std::string>{}(path);
    const std::lock_guard guard(FTargetLock);
    FClaimed.erase(key);
}

bool TqmBatch::ClaimTarget(const std::string& path) {
    const uint64_t key = std::hash<std::string>{}(path);
    const std::lock_guard guard(FTargetLock);
    return FClaimed.insert(key).second;
}

void TqmBatch::MarkRunStart() {
    // A target folder made later is stamped by the file system it is made on: that of its
    // nearest folder there now, not the coarse clock.
    std::string folder = TargetFolder();
    while (!folder.empty() && !DirectoryExists(folder)) {
        const size_t up = folder.find_last_of(kPathDelimiter, folder.size() - 2);
        folder = up == std::string::npos ? std::string() : folder.substr(0, up + 1);
    }
    FRunStart = FileSystemNow(folder);
}

void TqmBatch::NotePlaced(const TqmFileId& text, const std::string& source) {
    // A run that shows no list remembers the texts it placed last: a name folded together
    // with one of those comes from a source handed out near it, most often in its folder.
    FPlaced->Note(text, source, FReleases ? kPlacedKept : 0);
}

bool TqmBatch::PlacedForAnother(const TqmFileId& text, const std::string& source) const {
    return FPlaced->PlacedForAnother(text, source);
}

std::string TqmBatch::RealSourceFolder() {
    const std::string folder = Paths()->SourceFolder;
    const std::lock_guard guard(FTargetLock);
    // Resolved with the lock held, so converters asking at the same time wait for the one result.
    // An empty result is remembered too, and the value stays until Clear even if the source
    // changes.
    if (!FRealSourceFolder)
        FRealSourceFolder = folder.empty() ? std::string() : RealFolderPath(folder);
    return *FRealSourceFolder;
}

void TqmBatch::Clear() {
    const std::lock_guard guard(FLock);
    FFolderIndex.clear();
    FFolders.clear();
    FNodes.clear();
    FFirstIndex = 0;
    FNextIndex = 0;
    FSuccessCount = 0;
    FErrorCount = 0;
    FSearchDone = false;
    FPassedOver = 0;
    FExhausted = false;
    FSourceIds.clear();
    const std::lock_guard targets(FTargetLock);
    FClaimed.clear();
    FOwnPlaced.Clear(); // a run's, shared by its batches, outlives each of them
    FTargetFolders.Clear();
    FRealSourceFolder.reset();
}

// While the result lives, its thread must not call NodeCount, Errors or another method that takes
// FLock, because the mutex is not recursive.
TqmLockedList TqmBatch::LockList() {
    return TqmLockedList(FLock, FNodes);
}

int TqmBatch::NodeCount() const {
    const std::lock_guard guard(FLock);
    return FFirstIndex + static_cast<int>(FNodes.size());
}

int TqmBatch::NextIndex() const {
    const std::lock_guard guard(FLock);
    return FNextIndex;
}

bool TqmBatch::ItemReady() const {
    const std::lock_guard guard(FLock);
    return FNextIndex < FFirstIndex + static_cast<int>(FNodes.size());
}

int TqmBatch::SuccessCount() const {
    return FSuccessCount.load(std::memory_order_relaxed);
}

int TqmBatch::ErrorCount() const {
    const std::lock_guard guard(FLock);
    return FErrorCount;
}

std::vector<std::string> TqmBatch::Errors() const {
    const std::lock_guard guard(FLock);
    return FErrors;
}

int TqmBatch::ErrorsLeftOut() const {
    const std::lock_guard guard(FLock);
    return FErrorsLeftOut;
}

void TqmBatch::ReleaseNode(TqmNode& node) {
    if (!FReleases)
        return;
    const std::lock_guard guard(FLock);
    if (node.SourceId)
        FSourceIds.erase(*node.SourceId);
    const size_t at = static_cast<size_t>(node.Index - FFirstIndex);
    if (node.Index < FFirstIndex || at >= FNodes.size() || FNodes[at].get() != &node)
        return;
    FNodes[at].reset();
    // Items end in about the order they were handed out: the released ones before the first
    // still in hand go from the list.
    while (!FNodes.empty() && !FNodes.front()) {
        FNodes.pop_front();
        ++FFirstIndex;
    }
}

int TqmBatch::Pending() const {
    return FFirstIndex + static_cast<int>(FNodes.size()) - FNextIndex;
}

void TqmBatch::WaitForRoom(std::stop_token stop) {
    if (!FReleases)
        return;
    std::unique_lock lock(FLock);
    if (Pending() < kAheadMost)
        return;
    FSearchWaits = true;
    FRoom.wait(lock, stop, [this] { return Pending() <= kAheadMost / 2; });
}

bool TqmBatch::SearchDone() const {
    const std::lock_guard guard(FLock);
    return FSearchDone;
}

bool TqmBatch::Exhausted() const {
    const std::lock_guard guard(FLock);
    return FExhausted;
}

std::string TqmBatch::ExtraPattern() const {
    return Paths()->ExtraPattern;
}

std::string TqmBatch::FileMask() const {
    return Paths()->FileMask;
}

std::string TqmBatch::SourceFolder() const {
    return Paths()->SourceFolder;
}

std::string TqmBatch::TargetFolder() const {
    return Paths()->TargetFolder;
}

void TqmBatch::SetTargetFolder(std::string folder) {
    // Readers holding an earlier snapshot keep the old folder; only later calls of Paths see the
    // new one.
    ChangePaths([&](TqmBatchPaths& paths) { paths.TargetFolder = std::move(folder); });
}

void TqmBatch::Terminate() {
    FSearch.request_stop();
}

void TqmBatch::WaitFor() {
    // Not joinable when no search was started or it was joined before, so repeated calls do no
    // harm.
    if (FSearch.joinable())
        FSearch.join();
}

bool TqmBatch::AcceptsFile(std::string_view fileName, std::string* failure) const {
    // One snapshot supplies both mask and pattern, so they belong together, and the local pointer
    // keeps them alive during the test.
    const std::shared_ptr<const TqmBatchPaths> paths = Paths();
    return AcceptsPath(Matcher, fileName, paths->FileMask, paths->ExtraPattern, failure);
}

std::string TqmBatch::NormalizePath(std::string_view path) {
    return NormalizePathFor(path, kPathDelimiter);
}

std::string NormalizePathFor(std::string_view path, char delimiter) {
    // The pattern is anchored and case-sensitive: only such a start can match.
    if (!path.starts_with("file:"))
        return std::string(path);
    // The prefix goes with every "/" after it.
    std::string rest = Regex::Replace("^file:/*", path, "");
    if (delimiter == '/')
        return '/' + rest;
    std::replace(rest.begin(), rest.end(), '/', delimiter);
    const bool digitFirst = !rest.empty() && rest[0] >= '1' && rest[0] <= '9';
    if (digitFirst || rest.find(':') == std::string::npos)
        rest.insert(0, 2, delimiter);
    return rest;
}

void TqmWorkBase::Execute(std::stop_token stop, std::stop_token giveUp) {
    // Runs of one folder's items, so that converters seldom write into one folder at once,
    // where they would queue on its lock.
    struct TqmPlace {
        TqmBatch& Batch;
        TqmBatch::TqmHandOut Place;
        ~TqmPlace() { Batch.EndHandOut(Place); }
    } held{*Batch, {}};
    TqmBatch::TqmHandOut& place = held.Place;
    while (!stop.stop_requested()) {
        BeforeNextNode();
        Node = Batch->NextNode(place, giveUp);
        if (!Node)
            break;
        try {
            ProcessNode();
        } catch (const std::exception& e) {
            Batch->SetNodeResult(*Node, Node->Status, e.what());
        } catch (...) {
            Batch->SetNodeResult(*Node, Node->Status, "Unknown error");
        }
        Node = nullptr;
    }
    AfterLastNode();
}

} // namespace lc
