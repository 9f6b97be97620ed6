// File-system operations that fail or are interfered with on cue.
#include "platform/qmFaultFileOps.h"

#include "platform/qmFolderReader.h"

namespace lc {

// Wraps the real file operations in FSystem so that chosen calls fail or have an action run just
// before them. Fail and Before add rules to FRules; each operation first passes through Enter,
// which counts the call, matches the rules and returns 0 or a negated error. On 0 the call goes on
// to FSystem; otherwise the error takes its place, with Close and ListFolder treating it in their
// own way. FLock guards the rules and counters.
void TqmFaultFileOps::Fail(TqmFsOp op, int err, int first, int last, std::string pathPart) {
    const std::lock_guard guard(FLock);
    FRules.push_back({op, std::move(pathPart), first, last, err, {}});
}

// The rule covers one call, the nth that matches after the rule was added, counted from 1. Its
// error is 0, so it never makes the call fail by itself.
void TqmFaultFileOps::Before(TqmFsOp op, int nth, TqmAction action, std::string pathPart) {
    const std::lock_guard guard(FLock);
    FRules.push_back({op, std::move(pathPart), nth, nth, 0, std::move(action)});
}

int TqmFaultFileOps::Calls(TqmFsOp op) const {
    const std::lock_guard guard(FLock);
    return FCalls[static_cast<int>(op)];
}

// Gathers the actions due and the error of the first due rule that has no action; later errors are
// ignored, but their rules still count the call.
int TqmFaultFileOps::Enter(TqmFsOp op, const std::string& path, const std::string& other) {
    std::vector<TqmAction> actions;
    int fail = 0;
    {
        const std::lock_guard guard(FLock);
        ++FCalls[static_cast<int>(op)];
        for (TqmRule& rule : FRules) {
            // Either path may match, so a rename can be caught by its source or its target. An
            // empty PathPart is found in any string and matches every call of the operation;
            // operations on a bare handle pass an empty path, so only such a rule reaches them.
            if (rule.Op != op || (path.find(rule.PathPart) == std::string::npos &&
                                  other.find(rule.PathPart) == std::string::npos))
                continue;
            // Counts this rule's matches, not all calls of the operation: with First 2 and Last 3,
            // the first match passes, the second and third are hit and the fourth passes again.
            ++rule.Seen;
            if (rule.Seen < rule.First || rule.Seen > rule.Last)
                continue;
            // The action is copied because it runs after the lock is released, when FRules may
            // have been reallocated.
            if (rule.Action)
                actions.push_back(rule.Action);
            else if (!fail)
                fail = -rule.Err;
        }
    }
    // Run without the lock, so that an action may add rules or call these operations itself
    // without deadlocking on FLock. Actions run even when the call is about to fail, and are given
    // the first path only.
    for (const TqmAction& action : actions)
        action(path);
    return fail;
}

int TqmFaultFileOps::OpenRead(const std::string& path, TqmOpenFlags flags) {
    const int fail = Enter(TqmFsOp::OpenRead, path);
    return fail ? fail : FSystem.OpenRead(path, flags);
}

int TqmFaultFileOps::CreateNameless(const std::string& folder, std::uint32_t mode) {
    const int fail = Enter(TqmFsOp::CreateNameless, folder);
    return fail ? fail : FSystem.CreateNameless(folder, mode);
}

int TqmFaultFileOps::CreateExclusive(const std::string& path, std::uint32_t mode) {
    const int fail = Enter(TqmFsOp::CreateExclusive, path);
    return fail ? fail : FSystem.CreateExclusive(path, mode);
}

int TqmFaultFileOps::NameNameless(TqmHandle file, const std::string& path) {
    const int fail = Enter(TqmFsOp::NameNameless, path);
    return fail ? fail : FSystem.NameNameless(file, path);
}

int TqmFaultFileOps::Link(const std::string& from, const std::string& to) {
    const int fail = Enter(TqmFsOp::Link, from, to);
    return fail ? fail : FSystem.Link(from, to);
}

int TqmFaultFileOps::Rename(const std::string& from, const std::string& to) {
    const int fail = Enter(TqmFsOp::Rename, from, to);
    return fail ? fail : FSystem.Rename(from, to);
}

int TqmFaultFileOps::RenameNoReplace(const std::string& from, const std::string& to) {
    const int fail = Enter(TqmFsOp::RenameNoReplace, from, to);
    return fail ? fail : FSystem.RenameNoReplace(from, to);
}

int TqmFaultFileOps::Exchange(const std::string& a, const std::string& b) {
    const int fail = Enter(TqmFsOp::Exchange, a, b);
    return fail ? fail : FSystem.Exchange(a, b);
}

int TqmFaultFileOps::Unlink(const std::string& path) {
    const int fail = Enter(TqmFsOp::Unlink, path);
    return fail ? fail : FSystem.Unlink(path);
}

int TqmFaultFileOps::Stat(const std::string& path, TqmFileStatus& status) {
    const int fail = Enter(TqmFsOp::Stat, path);
    return fail ? fail : FSystem.Stat(path, status);
}

int TqmFaultFileOps::Lstat(const std::string& path, TqmFileStatus& status) {
    const int fail = Enter(TqmFsOp::Lstat, path);
    return fail ? fail : FSystem.Lstat(path, status);
}

int TqmFaultFileOps::Fstat(TqmHandle file, TqmFileStatus& status) {
    const int fail = Enter(TqmFsOp::Fstat, {});
    return fail ? fail : FSystem.Fstat(file, status);
}

int TqmFaultFileOps::SyncFs(const std::string& path) {
    const int fail = Enter(TqmFsOp::SyncFs, path);
    return fail ? fail : FSystem.SyncFs(path);
}

int TqmFaultFileOps::Close(TqmHandle file) {
    const int fail = Enter(TqmFsOp::Close, {});
    if (fail) {
        // A failed close still releases the descriptor, as the system's does.
        FSystem.Close(file);
        return fail;
    }
    return FSystem.Close(file);
}

int TqmFaultFileOps::SetTimes(const std::string& path, TqmFileTime accessed, TqmFileTime modified) {
    const int fail = Enter(TqmFsOp::SetTimes, path);
    return fail ? fail : FSystem.SetTimes(path, accessed, modified);
}

int TqmFaultFileOps::ChangeMode(TqmHandle file, std::uint32_t mode) {
    const int fail = Enter(TqmFsOp::ChangeMode, {});
    return fail ? fail : FSystem.ChangeMode(file, mode);
}

std::int64_t TqmFaultFileOps::Read(TqmHandle file, char* buffer, size_t size) {
    const int fail = Enter(TqmFsOp::Read, {});
    return fail ? fail : FSystem.Read(file, buffer, size);
}

TqmFolderReader TqmFaultFileOps::ListFolder(const std::string& folder) {
    const int fail = Enter(TqmFsOp::ListFolder, folder);
    // Enter's code is negative, while the failed reader is built from the positive error number.
    return fail ? TqmFolderReader::Failed(-fail) : FSystem.ListFolder(folder);
}

int TqmFaultFileOps::MakeFolder(const std::string& path, std::uint32_t mode) {
    const int fail = Enter(TqmFsOp::MakeFolder, path);
    return fail ? fail : FSystem.MakeFolder(path, mode);
}

int TqmFaultFileOps::OpenWrite(const std::string& path, TqmWriteOpen how, bool noFollow,
                               std::uint32_t mode) {
    const int fail = Enter(TqmFsOp::OpenWrite, path);
    return fail ? fail : FSystem.OpenWrite(path, how, noFollow, mode);
}

int TqmFaultFileOps::Write(TqmHandle file, std::string_view bytes) {
    // A failure skips the real write entirely, so none of the bytes reach the file.
    const int fail = Enter(TqmFsOp::Write, {});
    return fail ? fail : FSystem.Write(file, bytes);
}

int TqmFaultFileOps::Sync(TqmHandle file) {
    const int fail = Enter(TqmFsOp::Sync, {});
    return fail ? fail : FSystem.Sync(file);
}

int TqmFaultFileOps::RealPath(const std::string& path, std::string& resolved) {
    const int fail = Enter(TqmFsOp::RealPath, path);
    return fail ? fail : FSystem.RealPath(path, resolved);
}

} // namespace lc
