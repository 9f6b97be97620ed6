// Converting one job into files with the project's converter chain.
#include "batch/qmBatch.h"
#include "batch/qmConvertor.h"
#include "cli/qmCliJobs.h"
#include "project/qmProject.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>

namespace lc::cli {

namespace {

// Counts the chain's members down as each raises its end; the owner waits for the last.
class TqmChainEnd {
public:
    explicit TqmChainEnd(int members) : FLeft(members) {}
    void MemberEnded() {
        const std::lock_guard guard(FLock);
        if (--FLeft == 0)
            FDone.notify_all();
    }
    void Wait() {
        std::unique_lock guard(FLock);
        FDone.wait(guard, [this] { return FLeft <= 0; });
    }

private:
    std::mutex FLock;
    std::condition_variable FDone;
    int FLeft;
};

} // namespace

void ConvertJob(const TqmCliJob& job, TqmCliReport& report) {
    TqmBatch batch;
    if (job.Kind == TqmCliJob::TKind::Folder) {
        batch.SetSource(job.Source, job.Target, Project->Subdir());
    } else {
        // Every file is in before a converter starts, so none ends early for want of work.
        for (const std::string& file : job.Files)
            batch.AddSingleFile(file);
    }
    TqmConvertorChain chain =
        CreateConvertors(batch, job.Target, [&report](TqmBatch& b, TqmNode& node) {
            report.ItemDone(node.Status, node.FileName, node.Message, b.NodeCount());
        });
    TqmChainEnd end(std::max(Project->ThreadsCount(), 1));
    chain->SetOnFinish([&end] { end.MemberEnded(); });
    chain->ResumeChain();
    end.Wait();
    chain.reset();
}

} // namespace lc::cli
