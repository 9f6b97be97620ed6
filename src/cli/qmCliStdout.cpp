// Converting a job's sources to standard output, and listing them in a dry run.
#include "batch/qmConvertor.h"
#include "batch/qmSourceFile.h"
#include "cli/qmCliJobs.h"
#include "cli/qmCliMessage.h"
#include "cli/qmCliQuote.h"
#include "cli/qmCliReport.h"
#include "cli/qmCliSay.h"
#include "platform/qmFileSystem.h"
#include "project/qmProject.h"
#include "rtf/qmFileTextSink.h"

#include <cstdio>
#include <memory>

namespace lc::cli {

namespace {

// Opens a source for reading; only regular files (and standard input) are taken, as a pipe
// named on the command line would block and a device never end.
std::unique_ptr<TqmSourceFile> OpenSource(const std::string& file) {
    if (file == "-")
        return std::make_unique<TqmSourceFile>(kStandardInput, "-");
    try {
        return std::make_unique<TqmSourceFile>(file);
    } catch (const EFileError& e) {
        // The item's message names the file already.
        throw EFileError(e.Reason(), {});
    }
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
                const std::unique_ptr<TqmSourceFile> in = OpenSource(node.FileName);
                rtf::TqmFileTextSink sink(rtf::TqmStandardOutput{}, rtf::FormatCharset(format));
                rtf::TqmShapedSink shaped(sink, format);
                rtf::ConvertDocument(in->Stream(), shaped);
                shaped.Finish();
                sink.Close();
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
