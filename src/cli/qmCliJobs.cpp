// Resolving PATHs into jobs and walking a job's sources.
#include "cli/qmCliJobs.h"

#include "batch/qmBatch.h"
#include "platform/qmFileSystem.h"
#include "platform/qmText.h"
#include "project/qmProject.h"

namespace lc::cli {

namespace {

std::string AsFolder(std::string path) {
    if (path.empty())
        return "./";
    if (path.back() != kPathDelimiter)
        path += kPathDelimiter;
    return path;
}

} // namespace

std::vector<TqmCliJob> PlanJobs(const std::vector<std::string>& paths) {
    const std::string target = Project->Target();
    std::vector<TqmCliJob> jobs;
    if (paths.empty()) {
        const std::string source = TqmBatch::NormalizePath(Project->Source());
        const std::string folder = ExtractFilePath(source);
        jobs.push_back(
            {TqmCliJob::TKind::Folder, source, {}, AsFolder(target.empty() ? folder : target)});
        return jobs;
    }
    for (const std::string& path : paths) {
        if (path == "-") {
            jobs.push_back({TqmCliJob::TKind::StdIn, {}, {}, {}});
        } else if (DirectoryExists(path)) {
            const std::string folder = AsFolder(path);
            jobs.push_back({TqmCliJob::TKind::Folder,
                            folder + Project->SourceMask,
                            {},
                            AsFolder(target.empty() ? folder : target)});
        } else {
            // A file that does not exist is still a job: its conversion fails and says why.
            const std::string to = AsFolder(target.empty() ? ExtractFilePath(path) : target);
            if (jobs.empty() || jobs.back().Kind != TqmCliJob::TKind::Files ||
                jobs.back().Target != to)
                jobs.push_back({TqmCliJob::TKind::Files, {}, {}, to});
            jobs.back().Files.push_back(path);
        }
    }
    return jobs;
}

void ForEachSource(const TqmCliJob& job,
                   const std::function<void(const std::string&, const std::string&)>& each) {
    if (job.Kind == TqmCliJob::TKind::StdIn) {
        each("-", {});
        return;
    }
    if (job.Kind == TqmCliJob::TKind::Files) {
        for (const std::string& file : job.Files)
            each(file, {});
        return;
    }
    // The source folder stands in for the target: searching must create nothing.
    TqmBatch batch;
    batch.SetSource(job.Source, ExtractFilePath(job.Source), Project->Subdir());
    const std::string sourceFolder = batch.SourceFolder();
    while (TqmNode* node = batch.NextNode())
        each(node->FileName, sourceFolder);
}

} // namespace lc::cli
