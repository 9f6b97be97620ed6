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
    {
        std::unique_lock lock(FLock);
        for (;;) {
            const auto found = FFolders.find(folder);
            if (found == FFolders.end())
                break;
            if (found->second != TState::Making)
                return found->second == TState::Ready;
            FMade.wait(lock);
        }
        FFolders.emplace(folder, TState::Making);
        FOrder.push_back(folder);
    }
    bool made = false;
    try {
        made = Make(folder);
    } catch (...) {
        // Nothing is made then; those waiting must still learn so.
    }
    {
        const std::lock_guard guard(FLock);
        if (const auto found = FFolders.find(folder); found != FFolders.end())
            found->second = made ? TState::Ready : TState::Failed;
        Trim();
    }
    FMade.notify_all();
    return made;
}

bool TqmTargetFolders::Make(const std::string& folder) {
    TqmFileStatus st;
    const int looked = FileOps().Stat(folder, st);
    if (looked == 0)
        return st.Kind == TqmFileKind::Folder;
    if (looked != -ENOENT)
        return false;
    std::string path = folder;
    while (path.size() > 1 && path.back() == kPathDelimiter)
        path.pop_back();
    const std::string parent = ExtractFilePath(path);
    // The parent is made first, once, as a folder of its own: sibling folders share it.
    if (!parent.empty() && parent.size() < folder.size() && !Ensure(parent))
        return false;
    const int err = MakeFolder(path);
    // Someone outside the run may have made it meanwhile.
    return err == 0 || (err == EEXIST && IsFolder(folder));
}

void TqmTargetFolders::Trim() {
    for (size_t turns = FOrder.size(); FFolders.size() > kRemembered && turns > 0; --turns) {
        std::string oldest = std::move(FOrder.front());
        FOrder.pop_front();
        const auto found = FFolders.find(oldest);
        if (found == FFolders.end())
            continue;
        if (found->second == TState::Making)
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
