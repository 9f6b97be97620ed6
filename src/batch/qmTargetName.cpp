// Where an item's text goes, and what happens to its source once the text is written.
#include "batch/qmConvertor.h"
#include "platform/qmFileSystem.h"
#include "platform/qmText.h"
#include "project/qmProject.h"

#include <cerrno>
#include <cstdio>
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
void MoveWithoutReplacing(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return;
    // Some file systems know no such move; the test just before is the best left then.
    if ((errno == EINVAL || errno == ENOSYS) && !EntryExists(to))
        std::rename(from.c_str(), to.c_str());
}

} // namespace

std::string TqmConvertor::MakeTargetName(TqmBatch& batch, TqmNode& node) {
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
    target = AdjustTargetName(target);

    const std::string targetDir = ExtractFilePath(target);
    if (!DirectoryExists(targetDir)) {
        // Another converter may create it at the same moment; only the test afterwards counts.
        ForceDirectories(targetDir);
        if (!DirectoryExists(targetDir))
            batch.AddError("CreateDir Failed: " + targetDir);
    }

    if (FileExists(target)) {
        switch (project.IsOverwrite()) {
        case 9:
            batch.SetNodeResult(node, 1, {});
            return {};
        case 0:
            // Not tested again: a file of this name is replaced.
            target = targetDir + "-" + project.ProductCode + "-" + ExtractFileName(target);
            break;
        default:
            break;
        }
    }
    return target;
}

void TqmConvertor::PostProcess(const TqmNode& node, const std::string& target) {
    const TqmProject& project = *Project;
    if (project.KeepFileTime())
        CopyFileTimes(node.FileName, target);
    // Never part with a source that has no separate target to show for it.
    if (!FileExists(target) || SameFile(node.FileName, target))
        return;
    if (project.DeleteSource())
        ::unlink(node.FileName.c_str());
    const std::string suffix = project.RenameSource();
    if (!suffix.empty())
        MoveWithoutReplacing(node.FileName, node.FileName + suffix);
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
