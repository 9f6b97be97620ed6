// Converting a job's sources to standard output, and listing them in a dry run.
#include "batch/qmConvertor.h"
#include "cli/qmCliJobs.h"
#include "cli/qmCliMessage.h"
#include "cli/qmCliQuote.h"
#include "cli/qmCliReport.h"
#include "cli/qmCliSay.h"
#include "cli/qmStdoutSink.h"
#include "platform/qmFileSystem.h"
#include "project/qmProject.h"

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <memory>

namespace lc::cli {

namespace {

// Opens a source for reading; only regular files (and standard input) are taken, as a pipe
// named on the command line would block and a device never end.
void OpenSource(const std::string& file, std::ifstream& in) {
    if (file == "-") {
        in.open("/dev/stdin", std::ios::binary);
    } else {
        const TqmEntryKind kind = EntryKind(file);
        if (kind.Error != 0)
            throw EFileError(SystemReason(kind.Error), {});
        if (!kind.Regular)
            throw EFileError(kind.Folder ? SystemReason(EISDIR) : "Not a regular file", {});
        errno = 0;
        in.open(file, std::ios::binary);
    }
    if (!in.is_open())
        throw EFileError(SystemReason(errno ? errno : EIO), {});
}

} // namespace

void JobToStdout(const TqmCliJob& job, const rtf::TqmTextFormat& format, TqmRun& run) {
    int found = 0;
    ForEachSource(job, [&](TqmBatch*, TqmNode& item) {
        TqmNode node(item.FileName, found++);
        node.Status = item.Status;
        node.Message = item.Message;
        if (node.Status != 2) {
            try {
                std::ifstream in;
                OpenSource(node.FileName, in);
                TqmFdTextSink sink(kStandardOutput, rtf::FormatCharset(format));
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
        }
        run.Record(node, found);
    });
}

bool ListJob(const TqmCliJob& job, bool toStdout, bool update) {
    bool allWell = true;
    std::unique_ptr<TqmConvertor> namer;
    ForEachSource(job, [&](TqmBatch* batch, TqmNode& node) {
        std::string target = "(standard output)";
        if (node.Status == 2) {
            Say(TqmPriority::Error, FailureText(node.FileName, node.Message));
            allWell = false;
            return;
        }
        if (!toStdout && batch) {
            if (!namer) {
                namer = Project->ConverterClass();
                namer->Batch = batch;
            }
            batch->SetUpdateOnly(update);
            target = namer->PlanTarget(*batch, node);
            target = target.empty() ? "(skipped: the target exists)" : QuoteName(target);
        }
        std::printf("%s -> %s\n", QuoteName(node.FileName).c_str(), target.c_str());
    });
    std::fflush(stdout);
    return allWell;
}

} // namespace lc::cli
