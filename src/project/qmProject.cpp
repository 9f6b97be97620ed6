// The option store: guarded option access, the named readers and the recent-list file.
#include "project/qmProject.h"

#include "platform/qmCodePage.h"
#include "platform/qmFileSystem.h"
#include "platform/qmLineLog.h"
#include "platform/qmPaths.h"
#include "platform/qmTempFile.h"
#include "platform/qmText.h"
#include "project/qmOptionTable.h"

#include <algorithm>
#include <cstdio>

namespace lc {
namespace {

// The readers' defaults are those of the option table, which the options editor shows.
bool BoolDefault(std::string_view name) {
    return ReadBool(FindOption(name)->Default, false);
}

int IntDefault(std::string_view name) {
    return ReadInt(FindOption(name)->Default, 0);
}

} // namespace

TqmProject* Project = nullptr;

TqmProject::TqmProject(std::string exePath) : ExePath(std::move(exePath)) {
    LoadRecent();
}

TqmProject::~TqmProject() {
    ReleaseControls();
    SaveRecent();
}

std::string TqmProject::GetOption(std::string_view name) const {
    const std::shared_lock guard(FOptionsLock);
    return (FPinned ? *FPinned : FOptions).Get(name);
}

std::string TqmProject::CurrentOption(std::string_view name) const {
    const std::shared_lock guard(FOptionsLock);
    return FOptions.Get(name);
}

void TqmProject::PinOptions() {
    {
        const std::unique_lock guard(FOptionsLock);
        FPinned = std::make_unique<const TqmOptionList>(FOptions);
    }
    FPinnedReads.Store(nullptr);
    // Read through the pinned list, before any converter of the run starts.
    FPinnedReads.Store(std::make_shared<const TqmPinnedReads>(
        TqmPinnedReads{DeleteSource(), KeepFileTime(), KeepTargetSubdirs(), MacroEnabled(),
                       IsOverwrite(), RenameSource()}));
}

void TqmProject::UnpinOptions() {
    FPinnedReads.Store(nullptr);
    const std::unique_lock guard(FOptionsLock);
    FPinned.reset();
}

void TqmProject::SetOption(std::string_view name, std::string_view value) {
    const std::unique_lock guard(FOptionsLock);
    FOptions.Set(name, value);
}

std::string TqmProject::OptionsText() const {
    const std::shared_lock guard(FOptionsLock);
    return FOptions.Text();
}

void TqmProject::SetOptionsText(std::string_view text) {
    // Split outside the lock so that readers wait only for the swap.
    TqmOptionList fresh;
    fresh.SetText(text);
    const std::unique_lock guard(FOptionsLock);
    std::swap(FOptions, fresh);
}

std::vector<std::string> TqmProject::OptionLines() const {
    const std::shared_lock guard(FOptionsLock);
    return FOptions.Lines();
}

int TqmProject::Daemon() const {
    return ReadInt(GetOption("Daemon"), IntDefault("Daemon"));
}
int TqmProject::ThreadsCount() const {
    // Each converter is a thread with its own stack and buffers: an absurd count would
    // exhaust memory before the first file.
    return std::min(ReadInt(GetOption("ThreadsCount"), IntDefault("ThreadsCount")),
                    kMaxThreadsCount);
}
bool TqmProject::DeleteSource() const {
    if (const auto pinned = PinnedReads())
        return pinned->DeleteSource;
    return ReadBool(GetOption("DeleteSource"), BoolDefault("DeleteSource"));
}
bool TqmProject::KeepFileTime() const {
    if (const auto pinned = PinnedReads())
        return pinned->KeepFileTime;
    return ReadBool(GetOption("KeepFileTime"), BoolDefault("KeepFileTime"));
}
bool TqmProject::KeepTargetSubdirs() const {
    if (const auto pinned = PinnedReads())
        return pinned->KeepTargetSubdirs;
    return ReadBool(GetOption("KeepTargetSubdirs"), BoolDefault("KeepTargetSubdirs"));
}
bool TqmProject::MacroEnabled() const {
    if (const auto pinned = PinnedReads())
        return pinned->MacroEnabled;
    return ReadBool(GetOption("MacroEnabled"), BoolDefault("MacroEnabled"));
}
bool TqmProject::PureConsole() const {
    return ReadBool(GetOption("PureConsole"), BoolDefault("PureConsole"));
}
bool TqmProject::Subdir() const {
    return ReadBool(GetOption("Subdir"), BoolDefault("Subdir"));
}

int TqmProject::IsOverwrite() const {
    if (const auto pinned = PinnedReads())
        return pinned->IsOverwrite;
    const std::string value = GetOption("IsOverwrite");
    if (SameText(value, "skip"))
        return 9;
    return ReadBool(value, DefaultOverwrite) ? 1 : 0;
}

bool TqmProject::IsRunAndClose() const {
    return ReadBool(GetOption("RunAndClose"), BoolDefault("RunAndClose")) || PureConsole() ||
           Daemon() > 0;
}

std::string TqmProject::Source() const {
    return GetOption("Source");
}
std::string TqmProject::Target() const {
    return GetOption("Target");
}
std::string RenameSourceError(std::string_view suffix) {
    const char* what = suffix.find('/') != std::string_view::npos    ? "a path separator ('/')"
                       : suffix.find('\0') != std::string_view::npos ? "a NUL character"
                                                                     : nullptr;
    if (!what)
        return {};
    return "The RenameSource suffix \"" + EscapeControls(suffix) + "\" holds " + what +
           ": sources are only renamed within their own folder.";
}

std::string TqmProject::RenameSource() const {
    if (const auto pinned = PinnedReads())
        return pinned->RenameSource;
    return GetOption("RenameSource");
}

std::string TqmProject::TargetDir() const {
    std::string dir = Target();
    // An empty target names no folder: appending the delimiter would turn it into the root.
    if (dir.empty())
        return dir;
    if (PathDelimiter == kPathDelimiter && !DirectoryExists(dir))
        ForceDirectories(dir);
    // Windows also ends a folder with '/', which a target typed there may well end with.
    const bool ended = dir.back() == PathDelimiter ||
                       (PathDelimiter == kPathDelimiter && ExtractFileName(dir).empty());
    if (!ended)
        dir += PathDelimiter;
    return dir;
}

std::string TqmProject::RecentFileName() const {
    // Named as the counters are: lumetra-converter.log beside lumetra-converter.exe.
    return BesideProgram(ChangeFileExt(ExePath, ".log"), TqmSideKind::State);
}

void TqmProject::LoadRecent() {
    if (ExePath.empty())
        return;
    try {
        const std::string path = RecentFileName();
        // A folder someone else controls could hand us any file, or take any we write.
        if (!SideFolderProblem(ExtractFilePath(path)).empty())
            return;
        if (EntryExists(path)) {
            RecentProjects = SplitLines(ReadTextFile(path, kSideFileLimit, false));
            FStoredRecent = RecentProjects;
            FRecentStored = true;
        }
    } catch (const EFileRefused& e) {
        std::fprintf(stderr, "lumetra-converter: the recent-projects list is not read: %s\n",
                     EscapeControls(e.what()).c_str());
    } catch (const std::exception&) {
        // A damaged or unreadable list is no reason to stop the program.
    }
}

void TqmProject::SaveRecent() const {
    // A list the file already holds is not written again: replacing a file costs a flush on
    // some file systems, and most runs change nothing.
    if (ExePath.empty() || (FRecentStored && RecentProjects == FStoredRecent))
        return;
    try {
        const std::string path = RecentFileName();
        const std::string folder = ExtractFilePath(path);
        if (!SideFolderProblem(folder).empty())
            return;
        // The fallback folder of an installed program may not exist yet.
        if (!folder.empty())
            ForceDirectories(folder);
        // Never written through a link at its path, never in place.
        ReplaceFileWhole(path, Utf8ToSystem(JoinLinesCrLf(RecentProjects)));
    } catch (const std::exception&) {
        // Runs at exit; a list that cannot be written is lost without a message.
    }
}

} // namespace lc
