// Resolving PATHs into jobs and walking a job's sources.
#include "cli/qmCliJobs.h"

#include "batch/qmBatch.h"
#include "cli/qmCliMessage.h"
#include "cli/qmCliSay.h"
#include "platform/qmFileSystem.h"
#include "platform/qmFolderReader.h"
#include "platform/qmText.h"
#include "project/qmProject.h"
#include "run/qmRunStart.h"

#include <algorithm>
#include <cerrno>
#include <stdexcept>

namespace lc::cli {

namespace {

// Makes a folder path that a mask or file name can be appended to directly: "docs" becomes "docs/"
// and "docs/" stays. An empty path becomes the current folder, since a lone delimiter would mean
// the root.
std::string AsFolder(std::string path) {
    if (path.empty())
        return "./";
    if (path.back() != kPathDelimiter)
        path += kPathDelimiter;
    return path;
}

// The whole of a list of paths: standard input for "-".
std::string ReadList(const std::string& file) {
    try {
        return file == "-" ? ReadStandardInput() : ReadFileBytes(file);
    } catch (const EFileError& e) {
        throw ERunError(file == "-" ? "cannot read standard input: " + e.Reason()
                                    : FailureText(file, e.what()));
    }
}

// Whether a search with -r would go below the folder: it holds a folder (or a link to one)
// that is not hidden, as hidden ones are never searched.
bool HasSubfolders(const std::string& folder) {
    TqmFolderReader reader(folder);
    TqmFolderEntry entry;
    while (reader.Next(entry))
        if (entry.Type == TqmEntryType::Folder && !entry.Name.starts_with('.'))
            return true;
    return false;
}

// The folders of `path` that --parents keeps below the target folder, as cp --parents keeps
// them: all of its folder part but a leading "/" (or a Windows drive), or what follows rsync's
// "/./" marker in it ("\.\" on Windows), with "." and empty steps dropped and ".." taking a
// step back; ending with the delimiter unless empty. False when ".." would climb out of the
// target folder.
bool KeptFolders(const std::string& path, bool isFolder, std::string& kept) {
    const size_t marker = path.find(std::string{kPathDelimiter, '.', kPathDelimiter});
    std::string_view rest = path;
    if (marker != std::string::npos)
        rest.remove_prefix(marker + 3);
    else if (kPathDelimiter == '\\' && rest.size() >= 2 && rest[1] == ':')
        rest.remove_prefix(2); // a drive is kept no more than the root is
    std::vector<std::string_view> steps;
    while (!rest.empty()) {
        const size_t slash = rest.find(kPathDelimiter);
        const std::string_view step = rest.substr(0, slash);
        rest.remove_prefix(slash == std::string_view::npos ? rest.size() : slash + 1);
        // A file's own name is no folder.
        if (!isFolder && slash == std::string_view::npos)
            break;
        if (step == "..") {
            if (steps.empty())
                return false;
            steps.pop_back();
        } else if (!step.empty() && step != ".") {
            steps.push_back(step);
        }
    }
    kept.clear();
    for (const std::string_view step : steps)
        (kept += step) += kPathDelimiter;
    return true;
}

} // namespace

std::vector<std::string> WithListedPaths(std::vector<std::string> paths,
                                         const std::vector<TqmPathList>& lists) {
    // Counted before any list is read, since a second reader would find standard input already
    // used up. One PATH "-" plus one list from "-" gives 2 and throws.
    const auto fromStdin = std::count(paths.begin(), paths.end(), "-") +
                           std::count_if(lists.begin(), lists.end(),
                                         [](const TqmPathList& list) { return list.File == "-"; });
    if (fromStdin > 1)
        throw EUsage("standard input can be read only once (PATH - and lists from -)");
    for (const TqmPathList& list : lists) {
        const std::string text = ReadList(list.File);
        const char end = list.NulSeparated ? '\0' : '\n';
        // With "a\n\nb" the stops are 1, 2 and 4: "a" is added, the empty line is passed over, and
        // "b" is added although no terminator follows it.
        for (size_t at = 0; at < text.size();) {
            size_t stop = text.find(end, at);
            if (stop == std::string::npos)
                stop = text.size();
            if (stop > at) {
                std::string path = text.substr(at, stop - at);
                // PlanJobs takes a bare "-" for standard input, so a listed one gets a folder in
                // front to stay a file name.
                paths.push_back(path == "-" ? "./-" : std::move(path));
            }
            at = stop + 1;
        }
    }
    return paths;
}

std::vector<TqmCliJob> PlanJobs(const std::vector<std::string>& paths, bool parents) {
    const std::string target = Project->Target();
    std::vector<TqmCliJob> jobs;
    if (paths.empty()) {
        const std::string source = TqmBatch::NormalizePath(Project->Source());
        jobs.push_back(
            {TqmCliJob::TKind::Folder, source, {}, AsFolder(RunTargetFolder(target, source)), {}});
        return jobs;
    }
    const bool keepsPaths = parents && !target.empty();
    std::string kept;
    for (const std::string& path : paths) {
        const TqmEntryKind kind = path == "-" ? TqmEntryKind{} : EntryKind(path);
        if (path == "-") {
            jobs.push_back({TqmCliJob::TKind::StdIn, {}, {}, {}, {}});
        } else if (kind.Error != 0) {
            // Told now, before anything is made for it: a typo must not create folders.
            jobs.push_back({TqmCliJob::TKind::Missing, path, {}, {}, SystemReason(kind.Error)});
        } else if (keepsPaths && !KeptFolders(path, kind.Folder, kept)) {
            jobs.push_back({TqmCliJob::TKind::Missing,
                            path,
                            {},
                            {},
                            "--parents would put its text outside the target folder"});
        } else if (kind.Folder) {
            const std::string source = AsFolder(path) + Project->SourceMask;
            // As cp says of a folder given without -r: what is passed over is said once.
            if (!Project->Subdir() && HasSubfolders(AsFolder(path)))
                Say(TqmPriority::Notice,
                    "-r not specified; omitting the subfolders of " + QuotedAlways(path));
            jobs.push_back(
                {TqmCliJob::TKind::Folder,
                 source,
                 {},
                 keepsPaths ? AsFolder(target) + kept : AsFolder(RunTargetFolder(target, source)),
                 {}});
        } else {
            // With --parents a text's place follows from its path alone, whichever run takes it.
            const std::string to =
                keepsPaths ? AsFolder(target) + kept : AsFolder(RunTargetFolder(target, path));
            if (jobs.empty() || jobs.back().Kind != TqmCliJob::TKind::Files ||
                jobs.back().Target != to)
                jobs.push_back({TqmCliJob::TKind::Files, {}, {}, to, {}});
            jobs.back().Files.push_back(path);
        }
    }
    return jobs;
}

TqmNode MissingItem(const TqmCliJob& job) {
    TqmNode node(job.Source, 0);
    node.Status = 2;
    node.Message = job.Failure;
    return node;
}

// The nodes and the batch live only inside this call, so `each` must not keep the reference or the
// pointer after it returns.
void ForEachSource(const TqmCliJob& job,
                   const std::function<void(TqmBatch* batch, TqmNode& node)>& each) {
    if (job.Kind == TqmCliJob::TKind::StdIn) {
        TqmNode node("-", 0);
        each(nullptr, node);
        return;
    }
    if (job.Kind == TqmCliJob::TKind::Missing) {
        TqmNode node = MissingItem(job);
        each(nullptr, node);
        return;
    }
    TqmBatch batch;
    if (job.Kind == TqmCliJob::TKind::Files) {
        for (const std::string& file : job.Files)
            batch.AddSingleFile(file);
    } else {
        // The run's search keeps out of its target folder; a target still to be made holds
        // nothing, and is not made here.
        const std::string source = ExtractFilePath(job.Source);
        // A target that does not exist yet is replaced by the source folder for this call only. If
        // that is missing too, `each` is not called.
        const std::string stand = DirectoryExists(job.Target) ? job.Target : source;
        if (!DirectoryExists(stand))
            return;
        batch.SetSource(job.Source, stand, Project->Subdir());
    }
    // The job's real target is set before the first node is taken, whichever folder SetSource was
    // given.
    batch.SetTargetFolder(job.Target);
    while (TqmNode* node = batch.NextNode())
        each(&batch, *node);
}

} // namespace lc::cli
