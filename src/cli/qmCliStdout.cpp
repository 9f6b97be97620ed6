// Converting a job's sources to standard output, and listing them in a dry run.
#include "batch/qmConvertor.h"
#include "cli/qmCliJobs.h"
#include "cli/qmStdoutSink.h"
#include "platform/qmFileSystem.h"
#include "platform/qmText.h"
#include "project/qmProject.h"

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace lc::cli {

namespace {

// Where a conversion of `file` would write, as the converter names it; empty when an existing
// target makes it skip the file.
std::string PlannedTarget(const std::string& file, const std::string& sourceFolder,
                          const std::string& targetFolder) {
    const TqmProject& project = *Project;
    const bool below =
        project.KeepTargetSubdirs() && !sourceFolder.empty() && file.starts_with(sourceFolder);
    const std::string relative = below ? file.substr(sourceFolder.size()) : ExtractFileName(file);
    const std::string target = ChangeFileExt(targetFolder + relative, project.TargetExt);
    if (!FileExists(target))
        return target;
    switch (project.IsOverwrite()) {
    case 9:
        return {};
    case 0:
        return ExtractFilePath(target) + "-" + project.ProductCode + "-" + ExtractFileName(target);
    default:
        return target;
    }
}

// Opens a source for reading; only regular files (and standard input) are taken, as a pipe
// named on the command line would block and a device never end.
void OpenSource(const std::string& file, std::ifstream& in) {
    if (file == "-") {
        in.open("/dev/stdin", std::ios::binary);
    } else {
        struct stat st {};
        if (::stat(file.c_str(), &st) != 0)
            throw EFileError(SystemReason(errno), {});
        if (!S_ISREG(st.st_mode))
            throw EFileError(S_ISDIR(st.st_mode) ? SystemReason(EISDIR) : "Not a regular file", {});
        errno = 0;
        in.open(file, std::ios::binary);
    }
    if (!in.is_open())
        throw EFileError(SystemReason(errno ? errno : EIO), {});
}

} // namespace

void JobToStdout(const TqmCliJob& job, const rtf::TqmTextFormat& format, TqmRun& run) {
    int found = 0;
    ForEachSource(job, [&](const std::string& file, const std::string&) {
        TqmNode node(file, found++);
        try {
            std::ifstream in;
            OpenSource(file, in);
            TqmFdTextSink sink(STDOUT_FILENO, rtf::FormatCharset(format));
            rtf::TqmShapedSink shaped(sink, format);
            rtf::ConvertDocument(in, shaped);
            shaped.Finish();
            sink.Finish();
            node.Status = 1;
            node.Message = "(standard output)";
        } catch (const std::exception& e) {
            node.Status = 2;
            node.Message = e.what();
        }
        run.Record(node, found);
    });
}

void ListJob(const TqmCliJob& job, bool toStdout) {
    ForEachSource(job, [&](const std::string& file, const std::string& sourceFolder) {
        std::string target = "(standard output)";
        if (!toStdout && job.Kind != TqmCliJob::TKind::StdIn) {
            target = PlannedTarget(file, sourceFolder, job.Target);
            if (target.empty())
                target = "(skipped: the target exists)";
        }
        std::printf("%s -> %s\n", file.c_str(), target.c_str());
    });
    std::fflush(stdout);
}

} // namespace lc::cli
