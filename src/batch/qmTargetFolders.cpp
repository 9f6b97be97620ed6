// Target folders looked up once and made once, by the converter that needs them first.
#include "batch/qmTargetFolders.h"

#include "platform/qmFileOps.h"
#include "platform/qmFileSystem.h"
#include "platform/qmPaths.h"
#include "platform/qmText.h"

#include <cerrno>

namespace lc {

namespace {

// Folders remembered: far more than a run works in at once, few enough to stay small.
constexpr size_t kRemembered = 4096;

bool IsFolder(const std::string& path) {
    TqmFileStatus st;
    return FileOps().Stat(path, st) == 0 && st.Kind == TqmFileKind::Folder;
}

} // namespace

bool TqmTargetFolders::Ensure(const std::string& folder) {
    TqmFolderFailure why;
    return Ensure(folder, why);
}

bool TqmTargetFolders::Ensure(const std::string& folder, TqmFolderFailure& why) {
    {
        std::unique_lock lock(FLock);
        for (;;) {
            const auto found = FFolders.find(folder);
            if (found == FFolders.end())
                break;
            if (found->second.State != TState::Making) {
                why = found->second.Why;
                return found->second.State == TState::Ready;
            }
            FMade.wait(lock);
        }
        FFolders.emplace(folder, TEntry{});
        FOrder.push_back(folder);
    }
    bool made = false;
    try {
        made = Make(folder, why);
    } catch (...) {
        // Nothing is made then; those waiting must still learn so.
        why = {};
    }
    {
        const std::lock_guard guard(FLock);
        if (const auto found = FFolders.find(folder); found != FFolders.end())
            found->second = made ? TEntry{TState::Ready, {}} : TEntry{TState::Failed, why};
        Trim();
    }
    FMade.notify_all();
    return made;
}

bool TqmTargetFolders::Make(const std::string& folder, TqmFolderFailure& why) {
    std::string path = folder;
    // Windows takes '/' between folders as well: either ends the folder's name.
    while (path.size() > 1 && (path.back() == kPathDelimiter || path.back() == '/'))
        path.pop_back();
    TqmFileStatus st;
    const int looked = FileOps().Stat(folder, st);
    // What is in the way is no folder, as mkdir -p tells it.
    if (looked == 0 && st.Kind != TqmFileKind::Folder)
        why = {ENOTDIR, path};
    if (looked == 0)
        return st.Kind == TqmFileKind::Folder;
    // A file in the way of a parent is found, and named, on the way to that parent.
    if (looked != -ENOENT && looked != -ENOTDIR) {
        why = {-looked, path};
        return false;
    }
    const std::string parent = ExtractFilePath(path);
    // The parent is made first, once, as a folder of its own: sibling folders share it.
    if (!parent.empty() && parent.size() < folder.size() && !Ensure(parent, why))
        return false;
    const int err = MakeFolder(path);
    // Someone outside the run may have made it meanwhile.
    if (err == 0 || (err == EEXIST && IsFolder(folder)))
        return true;
    why = {err == EEXIST ? ENOTDIR : err, path};
    return false;
}

void TqmTargetFolders::Trim() {
    for (size_t turns = FOrder.size(); FFolders.size() > kRemembered && turns > 0; --turns) {
        std::string oldest = std::move(FOrder.front());
        FOrder.pop_front();
        const auto found = FFolders.find(oldest);
        if (found == FFolders.end())
            continue;
        if (found->second.State == TState::Making)
            FOrder.push_back(std::move(oldest));
        else
            FFolders.erase(found);
    }
}

void TqmTargetFolders::Clear() {
    const std::lock_guard guard(FLock);
    FFolders.clear();
    FOrder.clear();
}

} // namespace lc
