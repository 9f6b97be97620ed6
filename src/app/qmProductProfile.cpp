// The product's own values written into the project at start-up.
#include "app/qmProductProfile.h"

#include "app/qmVersion.h"
#include "batch/qmBatch.h"
#include "batch/qmKorvane.h"
#include "project/qmProject.h"

namespace lc {

void ApplyProductProfile(TqmProject& project) {
    // The order matters: the project extension is built from the product code just set, and
    // the project filter from that extension.
    project.ConverterClass = [] { return std::make_unique<TqmKorvane>(); };
    project.SourceMask = "*.rtf";
    project.SourceFilter = "Rich Text Format (*.rtf)|*.rtf";
    project.TargetExt = ".txt";
    project.ProductCode = "korvane";
    project.ProjectExt = ".batch-" + project.ProductCode;
    project.ProjectFilter = "Lumetra Project|*" + project.ProjectExt;
    project.Title = kLcProductName;
    SkipTildeFiles = true;
    project.Version = kLcVersion;
}

} // namespace lc
