// The run core's view of a job that writes files.
#include "cli/qmCliJobs.h"
#include "project/qmProject.h"

namespace lc::cli {

TqmRunPlan PlanOf(const TqmCliJob& job, bool update) {
    if (job.Kind == TqmCliJob::TKind::Folder)
        return {job.Source, {}, job.Target, Project->Subdir(), update, false};
    return {{}, job.Files, job.Target, false, update, false};
}

} // namespace lc::cli
