// Where an item's text goes, and what happens to its source once the text is written.
#include "batch/qmConvertor.h"
#include "platform/qmFileSystem.h"
#include "platform/qmTempFile.h"
#include "platform/qmText.h"
#include "project/qmProject.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lc {

namespace {

std::string TargetExtension(const std::string& target, bool hasMacros) {
    const TqmProject& project = *Project;
    if (project.AltTargetExt.empty())
        return project.TargetExt;
    const std::string ext = ExtractFileExt(target);
    if (SameText(ext, project.AltTargetExt) || SameText(ext, project.MacroTargetExt))
        return project.TargetExt;
    if (project.MacroEnabled() && hasMacros)
        return project.MacroTargetExt;
    return project.AltTargetExt;
}

// A move that fails when the new name is taken, as renaming does on Windows.
bool MoveWithoutReplacing(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // A file system without that rename: a hard link fails on a taken name just the same.
    return ::link(from.c_str(), to.c_str()) == 0 && ::unlink(from.c_str()) == 0;
}

// Names beside a taken one are tried up to this count before the item fails.
constexpr int kBesideNames = 10000;

} // namespace

std::string TqmConvertor::TargetPath(TqmBatch& batch, const TqmNode& node) {
    const TqmProject& project = *Project;
    const std::string sourceFolder = batch.SourceFolder();
    // A file given by hand to a searched batch does not lie below its source folder; it keeps
    // only its name, like a file given by hand to a fresh batch.
    const bool below = project.KeepTargetSubdirs() && !sourceFolder.empty() &&
                       node.FileName.starts_with(sourceFolder);
    const std::string relative =
        below ? node.FileName.substr(sourceFolder.size()) : ExtractFileName(node.FileName);

    // On Windows ':' and '/' in the relative name become '_'. Here ':' is an ordinary
    // character and '/' the delimiter that keeps the subfolders, so the name stays as it is.
    std::string target = batch.TargetFolder() + relative;
    if (!project.TargetExt.empty())
        target = ChangeFileExt(target, TargetExtension(target, HasMacros()));
    return AdjustTargetName(target);
}

bool TqmConvertor::Skips(const TqmBatch& batch, const TqmNode& node, const std::string& target) {
    return (Project->IsOverwrite() == 9 && EntryExists(target)) ||
           (batch.UpdateOnly() && !ModifiedBefore(target, node.FileName));
}

std::string TqmConvertor::MakeTargetName(TqmBatch& batch, TqmNode& node) {
    const std::string target = TargetPath(batch, node);
    const std::string targetDir = ExtractFilePath(target);
    if (!batch.TargetFolderKnown(targetDir)) {
        // Another converter may create it at the same moment; only the test afterwards counts.
        if (!DirectoryExists(targetDir))
            ForceDirectories(targetDir);
        if (DirectoryExists(targetDir))
            batch.NoteTargetFolder(targetDir);
        else
            batch.AddError("CreateDir Failed: " + targetDir);
    }
    // Only skipping, and keeping a text as new as its source, need to know beforehand;
    // otherwise placing the text finds out.
    if (Skips(batch, node, target)) {
        batch.SetNodeResult(node, 1, {});
        return {};
    }
    return target;
}

std::string TqmConvertor::PlanTarget(TqmBatch& batch, const TqmNode& node) {
    const std::string target = TargetPath(batch, node);
    if (Skips(batch, node, target))
        return {};
    return ChooseTarget(batch, target, [](const std::string& name, bool replace) {
        return replace || !EntryExists(name);
    });
}

std::string TqmConvertor::PlaceTarget(TqmBatch& batch, TqmTempFile& text,
                                      const std::string& target) {
    return ChooseTarget(batch, target, [&text](const std::string& name, bool replace) {
        if (!replace)
            return text.PlaceNew(name);
        text.PlaceReplacing(name);
        return true;
    });
}

std::string TqmConvertor::ChooseTarget(
    TqmBatch& batch, const std::string& target,
    const std::function<bool(const std::string& name, bool replace)>& place) {
    const int overwrite = Project->IsOverwrite();
    const bool replace = overwrite != 0 && overwrite != 9;
    if (batch.ClaimTarget(target) && place(target, replace))
        return target;
    // Taken by this run, or by anyone when nothing is to be replaced.
    if (overwrite == 9)
        return {};
    const std::string stem = ExtractFilePath(target) + "-" + Project->ProductCode + "-";
    const std::string name = ExtractFileName(target);
    for (int n = 1; n <= kBesideNames; ++n) {
        const std::string beside = n == 1 ? stem + name : stem + std::to_string(n) + "-" + name;
        if (batch.ClaimTarget(beside) && place(beside, false))
            return beside;
    }
    throw EFileError("Cannot create file \"" + target + "\". No free name beside it", {});
}

bool TqmConvertor::TidiesSources() {
    return Project->DeleteSource() || !Project->RenameSource().empty();
}

std::string TqmConvertor::PostProcess(TqmBatch& batch, const TqmNode& node,
                                      const std::string& target, const std::string& keep) {
    const TqmProject& project = *Project;
    if (project.KeepFileTime())
        CopyFileTimes(node.FileName, target);
    if (!TidiesSources())
        return {};
    // Never part with a source that has no separate target to show for it.
    if (!FileExists(target) || SameFile(node.FileName, target))
        return {};
    if (!keep.empty())
        return keep;
    // A file reached through a link to elsewhere is not this run's to remove; a file given by
    // hand (not below the source folder) was named by the user and is.
    const std::string sourceFolder = batch.SourceFolder();
    if (!sourceFolder.empty() && node.FileName.starts_with(sourceFolder) &&
        !RealPathInside(node.FileName, batch.RealSourceFolder()))
        return "it lies outside the source folder (reached through a link)";
    if (project.DeleteSource()) {
        if (::unlink(node.FileName.c_str()) != 0)
            return "it could not be deleted: " + SystemReason(errno);
        return {};
    }
    const std::string renamed = node.FileName + project.RenameSource();
    if (!MoveWithoutReplacing(node.FileName, renamed))
        return "it could not be renamed to \"" + renamed + "\": " + SystemReason(errno);
    return {};
}

bool SameFile(const std::string& a, const std::string& b) {
    struct stat sa {};
    struct stat sb {};
    return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

bool CopyFileTimes(const std::string& source, const std::string& target) {
    struct stat st {};
    if (::stat(source.c_str(), &st) != 0)
        return false;
    const timespec times[2] = {st.st_atim, st.st_mtim};
    return ::utimensat(AT_FDCWD, target.c_str(), times, 0) == 0;
}

} // namespace lc
