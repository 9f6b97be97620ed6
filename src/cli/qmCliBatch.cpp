// Converting one job into files with the project's converter chain.
#include "batch/qmBatch.h"
#include "batch/qmConvertor.h"
#include "cli/qmCliJobs.h"
#include "project/qmProject.h"

namespace lc::cli {

void ConvertJob(const TqmCliJob& job, TqmCliReport& report) {
    const TqmProject::TqmRunPin pin(*Project);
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
            report.ItemDone(node, b.NodeCount());
        });
    chain->SetOnTextPlaced([&report](TqmBatch&, TqmNode& node) { report.TextPlaced(node); });
    chain->ResumeChain();
    chain->WaitChain();
}

} // namespace lc::cli
