// The run core's view of a job that writes files.
#include "cli/qmCliJobs.h"
#include "project/qmProject.h"

namespace lc::cli {

TqmRunPlan PlanOf(const TqmCliJob& job) {
    if (job.Kind == TqmCliJob::TKind::Folder)
        return {job.Source, {}, job.Target, Project->Subdir()};
    return {{}, job.Files, job.Target, false};
}

} // namespace lc::cli
