// Keeping a run's log apart from its sources and its texts.
#include "run/qmLogPlacement.h"

#include "batch/qmBatch.h"
#include "batch/qmSourceRule.h"
#include "platform/qmFileOps.h"
#include "platform/qmFileSystem.h"
#include "platform/qmFolderReader.h"
#include "platform/qmText.h"
#include "project/qmProject.h"

#include <optional>

namespace lc {

namespace {

// The log's place with its folder's links resolved, and its identity when it exists.
struct TqmLogPlace {
    std::string Folder; // real folder, ending with the delimiter
    std::string Name;
    std::optional<TqmFileId> Identity;
    std::string Path() const { return Folder + Name; }
};

// The same place with the folder's links resolved; empty when the folder does not exist.
std::string RealPlace(const std::string& path) {
    const std::string folder =
        RealFolderPath(ExtractFilePath(path).empty() ? std::string("./") : ExtractFilePath(path));
    return folder.empty() ? std::string() : folder + ExtractFileName(path);
}

bool SamePlace(const TqmLogPlace& log, const std::string& path) {
    if (log.Identity) {
        const std::optional<TqmFileId> other = FileIdentity(path);
        if (other && *other == *log.Identity)
            return true;
    }
    return RealPlace(path) == log.Path();
}

[[noreturn]] void Refuse(const std::string& logPath, const std::string& what) {
    throw ERunRefused("The log file \"" + logPath + "\" is " + what +
                      "; choose a log file outside the documents and texts of the run.");
}

// The text a file given by name gets, as the converter names it.
std::string TargetOf(const std::string& file, const std::string& targetFolder) {
    const std::string target = targetFolder + ExtractFileName(file);
    return Project->TargetExt.empty() ? target : ChangeFileExt(target, Project->TargetExt);
}

bool Replaces() {
    const int overwrite = Project->IsOverwrite();
    return overwrite != 0 && overwrite != 9;
}

// Whether the search of `plan` would take the log as a source.
bool SearchFinds(const TqmLogPlace& log, const TqmRunPlan& plan) {
    const std::string source = TqmBatch::NormalizePath(plan.Source);
    const std::string folder = RealFolderPath(ExtractFilePath(source));
    if (folder.empty() || !log.Folder.starts_with(folder))
        return false;
    if (log.Folder != folder && !plan.Subdirs)
        return false;
    return TqmSourceRule::OfProject(ExtractFileName(source))
        .Takes(log.Path(), log.Name, TqmSourceRule::HiddenName(log.Name), nullptr);
}

// Whether a replacing run of `plan` could write a text over the log: it lies in the target
// tree under a text's name, and a document that would be converted to that name exists.
bool SearchWritesOver(const TqmLogPlace& log, const TqmRunPlan& plan) {
    const std::string target = RealFolderPath(TqmBatch::NormalizePath(plan.Target));
    if (target.empty() || !log.Folder.starts_with(target) || Project->TargetExt.empty() ||
        !SameText(ExtractFileExt(log.Name), Project->TargetExt))
        return false;
    const std::string source = TqmBatch::NormalizePath(plan.Source);
    const std::string sourceFolder = RealFolderPath(ExtractFilePath(source));
    if (sourceFolder.empty())
        return false;
    const std::string below = log.Folder.substr(target.size());
    if (!below.empty() && (!plan.Subdirs || !Project->KeepTargetSubdirs()))
        return false;
    const std::string stem = ChangeFileExt(log.Name, "");
    const std::string folder = sourceFolder + below;
    const TqmSourceRule rule = TqmSourceRule::OfProject(ExtractFileName(source));
    // A folder that cannot be listed gives the run's search no document, so no text of its
    // can write over the log; that search tells the folder as it meets it.
    TqmFolderReader reader = FileOps().ListFolder(folder);
    TqmFolderEntry entry;
    while (reader.Next(entry)) {
        const std::string name(entry.Name);
        if (entry.Type == TqmEntryType::File && ChangeFileExt(name, "") == stem &&
            rule.Takes(folder + name, name, entry.Hidden, nullptr))
            return true;
    }
    return false;
}

} // namespace

void CheckLogPlacement(const std::string& logPath, const std::vector<TqmRunPlan>& plans) {
    TqmLogPlace log;
    const std::string place = RealPlace(logPath);
    if (place.empty())
        return; // its folder does not exist: opening the log fails and says so
    log.Folder = ExtractFilePath(place);
    log.Name = ExtractFileName(place);
    log.Identity = FileIdentity(logPath);
    for (const TqmRunPlan& plan : plans) {
        for (const std::string& file : plan.Files) {
            if (SamePlace(log, file))
                Refuse(logPath, "one of the documents to convert (\"" + file + "\")");
            if (Replaces() && SamePlace(log, TargetOf(file, plan.Target)))
                Refuse(logPath, "the text of \"" + file + "\"");
        }
        if (plan.Source.empty())
            continue;
        if (SearchFinds(log, plan))
            Refuse(logPath, "one of the documents the search of \"" + plan.Source + "\" takes");
        if (Replaces() && SearchWritesOver(log, plan))
            Refuse(logPath, "the place of a text this run writes");
    }
}

} // namespace lc
