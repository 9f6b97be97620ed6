// Where an item's text goes, and what happens to its source once the text is written.
#include "batch/qmConvertor.h"
#include "batch/qmSourceDisposal.h"
#include "platform/qmFileOps.h"
#include "platform/qmFileSystem.h"
#include "platform/qmTempFile.h"
#include "platform/qmText.h"
#include "project/qmProject.h"

#include <algorithm>
#include <cerrno>
#include <optional>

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

// The file at `target` when replacing it with the text of `source` is allowed: its status last
// changed before the run began, and the run did not place it for another source. A text that
// appeared during the run (another run's, or a name this run wrote that the file system folds
// together with this one) is never replaced. A folder cannot be.
std::optional<TqmFileId> ReplaceableText(const TqmBatch& batch, const std::string& target,
                                         const std::string& source) {
    TqmFileStatus st;
    if (FileOps().Lstat(target, st) < 0 || !(st.Changed < batch.RunStart()) ||
        batch.PlacedForAnother(st.Id, source))
        return std::nullopt;
    if (st.Kind == TqmFileKind::Folder)
        throw EFileError("Cannot create file \"" + target + "\". " + SystemReason(EISDIR),
                         SystemReason(EISDIR));
    return st.Id;
}

// Names beside a taken one are tried up to this count before the item fails.
constexpr int kBesideNames = 10000;

} // namespace

std::string TqmConvertor::TargetPath(TqmBatch& batch, const TqmNode& node) {
    const TqmProject& project = *Project;
    const std::shared_ptr<const TqmBatchPaths> paths = batch.Paths();
    const std::string& sourceFolder = paths->SourceFolder;
    // A file given by hand to a searched batch does not lie below its source folder; it keeps
    // only its name, like a file given by hand to a fresh batch.
    const bool below = project.KeepTargetSubdirs() && !sourceFolder.empty() &&
                       node.FileName.starts_with(sourceFolder);
    std::string relative =
        below ? node.FileName.substr(sourceFolder.size()) : ExtractFileName(node.FileName);
#ifdef _WIN32
    // A ':' there would name a stream of another file, or a folder nobody can remove again;
    // '/' stays, since Windows takes it between the subfolders that are kept.
    std::replace(relative.begin(), relative.end(), ':', '_');
#endif
    // Elsewhere ':' is an ordinary character and '/' the delimiter that keeps the subfolders.
    std::string target = paths->TargetFolder + relative;
    if (!project.TargetExt.empty())
        target = ChangeFileExt(target, TargetExtension(target, HasMacros()));
    return AdjustTargetName(target);
}

bool TqmConvertor::Skips(const TqmBatch& batch, const TqmNode& node, const std::string& target) {
    return (Project->IsOverwrite() == 9 && EntryExists(target)) ||
           (batch.UpdateOnly() && !ModifiedBefore(target, node.FileName));
}

std::string TqmConvertor::StandingText(TqmBatch& batch, const TqmNode& node) {
    if (!TidiesSources())
        return {};
    std::string target = TargetPath(batch, node);
    TqmFileStatus st;
    return FileOps().Lstat(target, st) == 0 && st.Kind == TqmFileKind::Regular ? target
                                                                               : std::string();
}

bool TqmConvertor::GoneWithItsText(TqmBatch& batch, const TqmNode& node) {
    TqmFileStatus st;
    return FileOps().Lstat(node.FileName, st) == -ENOENT &&
           FileOps().Lstat(TargetPath(batch, node), st) == 0 && st.Kind == TqmFileKind::Regular;
}

std::string TqmConvertor::MakeTargetName(TqmBatch& batch, TqmNode& node) {
    std::string target = TargetPath(batch, node);
    const std::string targetDir = ExtractFilePath(target);
    if (TqmFolderFailure why; !batch.EnsureTargetFolder(targetDir, why)) {
        batch.AddError("CreateDir Failed: " + targetDir);
        // The folder's own failure is the reason, not the missing folder that writing into
        // it would then meet.
        if (why.Error != 0)
            throw EFileError("Cannot create folder \"" + why.Path + "\". " +
                                 SystemReason(why.Error),
                             SystemReason(why.Error));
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

std::string TqmConvertor::PlaceTarget(TqmBatch& batch, TqmTempFile& text, const TqmFileId& written,
                                      const std::string& target, const std::string& source) {
    // The file system itself decides whether a name is free: where it folds case, "A.txt"
    // is taken by "a.txt". What has the name is replaced only when it is older than the run.
    // Only where this run replaces texts can a name it folds together with one it placed
    // take that one for an older file.
    const bool replaces = ReplacesTexts();
    const auto placed = [&] {
        if (replaces)
            batch.NotePlaced(written, source);
        return true;
    };
    // Every name tried was claimed; once this is over the file system holds each of them.
    std::vector<std::string> claimed;
    const auto release = [&] {
        for (const std::string& name : claimed)
            batch.ReleaseClaim(name);
    };
    try {
        std::string chosen =
            ChooseTarget(batch, target, [&](const std::string& name, bool replace) {
                if (batch.ReleasesItems())
                    claimed.push_back(name);
                if (text.PlaceNew(name))
                    return placed();
                const auto old = replace ? ReplaceableText(batch, name, source) : std::nullopt;
                return old && text.PlaceOver(name, *old) && placed();
            });
        release();
        return chosen;
    } catch (...) {
        release();
        throw;
    }
}

std::string TqmConvertor::ChooseTarget(
    TqmBatch& batch, const std::string& target,
    const std::function<bool(const std::string& name, bool replace)>& place) {
    const int overwrite = Project->IsOverwrite();
    if (batch.ClaimTarget(target) && place(target, ReplacesTexts()))
        return target;
    // Taken by this run or during it, or by anyone when nothing is to be replaced.
    if (overwrite == 9)
        return {};
    const std::string stem = ExtractFilePath(target) + "-" + Project->ProductCode + "-";
    const std::string name = ExtractFileName(target);
    for (int n = 1; n <= kBesideNames; ++n) {
        std::string beside = n == 1 ? stem + name : stem + std::to_string(n) + "-" + name;
        if (batch.ClaimTarget(beside) && place(beside, false))
            return beside;
    }
    throw EFileError("Cannot create file \"" + target + "\". No free name beside it", {});
}

bool TqmConvertor::TidiesSources() {
    return Project->DeleteSource() || !Project->RenameSource().empty();
}

bool TqmConvertor::ReplacesTexts() {
    const int overwrite = Project->IsOverwrite();
    return overwrite != 0 && overwrite != 9;
}

std::string TqmConvertor::PostProcess(TqmBatch& batch, const TqmNode& node,
                                      const std::string& target, const std::string& keep,
                                      const TqmFileStatus* converted) {
    if (Project->KeepFileTime())
        CopyFileTimes(node.FileName, target);
    return TidySource(batch, node, target, keep, converted);
}

std::string TqmConvertor::TidySource(TqmBatch& batch, const TqmNode& node,
                                     const std::string& target, const std::string& keep,
                                     const TqmFileStatus* converted) {
    if (!TidiesSources())
        return {};
    TqmFileStatus now;
    if (!converted) {
        if (const int err = FileOps().Stat(node.FileName, now); err < 0)
            return "it could not be deleted: " + SystemReason(-err);
        converted = &now;
    }
    const TqmTidyPlan plan = PlanTidy(batch, node, target, keep, *converted);
    return plan.Dispose ? DisposeSource(node.FileName, *converted, plan.RenameTo) : plan.Kept;
}

namespace {

TqmConvertor::TqmTidyPlan KeptFor(std::string why) {
    TqmConvertor::TqmTidyPlan plan;
    plan.Kept = std::move(why);
    return plan;
}

} // namespace

TqmConvertor::TqmTidyPlan TqmConvertor::PlanTidy(TqmBatch& batch, const TqmNode& node,
                                                 const std::string& target, const std::string& keep,
                                                 const TqmFileStatus& converted) {
    const TqmProject& project = *Project;
    if (!TidiesSources())
        return {};
    // Never part with a source that has no separate target to show for it.
    TqmFileStatus text;
    if (FileOps().Stat(target, text) != 0 || text.Kind != TqmFileKind::Regular ||
        text.Id == converted.Id)
        return {};
    if (!keep.empty())
        return KeptFor(keep);
    // A file reached through a link to elsewhere is not this run's to remove; a file given by
    // hand (not below the source folder) was named by the user and is.
    const std::string sourceFolder = batch.SourceFolder();
    if (!sourceFolder.empty() && node.FileName.starts_with(sourceFolder) &&
        !InsideSourceFolder(batch, node.FileName))
        return KeptFor("it lies outside the source folder (reached through a link)");
    return {
        {}, true, project.DeleteSource() ? std::string() : node.FileName + project.RenameSource()};
}

bool TqmConvertor::InsideSourceFolder(TqmBatch& batch, const std::string& file) {
    TqmFileStatus st;
    if (FileOps().Lstat(file, st) == 0 && st.Kind == TqmFileKind::Link)
        return RealPathInside(file, batch.RealSourceFolder());
    // Items come folder by folder: each folder is resolved once, not each of its files.
    if (const std::string folder = ExtractFilePath(file); folder != FCheckedFolder) {
        FCheckedFolder = folder;
        const std::string real = RealFolderPath(folder);
        const std::string source = batch.RealSourceFolder();
        FFolderInside = !real.empty() && !source.empty() && real.starts_with(source);
    }
    return FFolderInside;
}

bool CopyFileTimes(const std::string& source, const std::string& target) {
    TqmFileStatus st;
    return FileOps().Stat(source, st) == 0 && CopyFileTimes(st, target);
}

bool CopyFileTimes(const TqmFileStatus& source, const std::string& target) {
    return FileOps().SetTimes(target, source.Accessed, source.Modified) == 0;
}

} // namespace lc
