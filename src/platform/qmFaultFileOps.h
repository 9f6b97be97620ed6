// File-system operations that fail or are interfered with on cue, for tests of the engine.
#pragma once

#include "platform/qmFileOps.h"

#include <climits>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace lc {

// Passes every operation to the system's unless a rule says otherwise. A rule picks calls of
// one kind whose path (either path of a two-path operation; none for descriptor operations)
// contains a given part, counted from 1 per rule. Safe to use from several threads.
class TqmFaultFileOps : public IFileOps {
public:
    using TqmAction = std::function<void(const std::string& path)>;

    // The `first`th to `last`th matching call fails with errno `err` and does nothing.
    void Fail(TqmFsOp op, int err, int first = 1, int last = INT_MAX, std::string pathPart = {});
    // `action` runs (outside any lock) just before the `nth` matching call, with its path.
    void Before(TqmFsOp op, int nth, TqmAction action, std::string pathPart = {});
    // How many calls of that kind were made.
    int Calls(TqmFsOp op) const;

    int OpenRead(const std::string& path, TqmOpenFlags flags) override;
    int CreateNameless(const std::string& folder, std::uint32_t mode) override;
    int CreateExclusive(const std::string& path, std::uint32_t mode) override;
    int NameNameless(TqmHandle file, const std::string& path) override;
    int Link(const std::string& from, const std::string& to) override;
    int Rename(const std::string& from, const std::string& to) override;
    int RenameNoReplace(const std::string& from, const std::string& to) override;
    int Exchange(const std::string& a, const std::string& b) override;
    int Unlink(const std::string& path) override;
    int Stat(const std::string& path, TqmFileStatus& status) override;
    int Lstat(const std::string& path, TqmFileStatus& status) override;
    int Fstat(TqmHandle file, TqmFileStatus& status) override;
    int SyncFs(const std::string& path) override;
    int Close(TqmHandle file) override;
    int SetTimes(const std::string& path, TqmFileTime accessed, TqmFileTime modified) override;
    int ChangeMode(TqmHandle file, std::uint32_t mode) override;
    std::int64_t Read(TqmHandle file, char* buffer, size_t size) override;
    TqmFolderReader ListFolder(const std::string& folder) override;
    int MakeFolder(const std::string& path, std::uint32_t mode) override;
    int OpenWrite(const std::string& path, TqmWriteOpen how, bool noFollow,
                  std::uint32_t mode) override;
    int Write(TqmHandle file, std::string_view bytes) override;
    int Sync(TqmHandle file) override;
    int RealPath(const std::string& path, std::string& resolved) override;

private:
    struct TqmRule {
        TqmFsOp Op;
        std::string PathPart;
        int First;
        int Last;
        int Err; // 0 for an action
        TqmAction Action;
        int Seen = 0;
    };
    // Counts the call against every rule; the negated errno to fail it with, or 0 to go on.
    int Enter(TqmFsOp op, const std::string& path, const std::string& other = {});

    mutable std::mutex FLock;
    std::vector<TqmRule> FRules;
    int FCalls[static_cast<int>(TqmFsOp::Count)] = {};
    TqmSystemFileOps FSystem;
};

} // namespace lc
