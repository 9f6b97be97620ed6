// The console run: one batch converted without a window, with its log file and report.
#include "app/qmMain.h"

#include "info/qmInfo.h"
#include "match/qmFileFilter.h"
#include "platform/qmFileSystem.h"
#include "platform/qmText.h"
#include "project/qmProject.h"

#include <chrono>
#include <stdexcept>
#include <thread>

namespace lc {

TqmMain* ConsoleRunner = nullptr;

std::string ConsoleLogLine(int status, const std::string& fileName, const std::string& message) {
    const char* word = status == 1 ? "Success" : status == 2 ? "Failure" : "Running";
    return std::string(word) + " => " + fileName + " => " + message;
}

std::string ConsoleTargetDir() {
    std::string target = Project->TargetDir();
    if (!target.empty())
        return target;
    target = ExtractFilePath(TqmBatch::NormalizePath(Project->Source()));
    if (target.empty())
        throw std::runtime_error(
            "The Target option is empty and the Source option names no folder.");
    return target;
}

void TqmMain::Run() {
    // A filter that cannot be applied would let every file through, to be converted and,
    // with DeleteSource, deleted.
    if (const std::string error = ExtraPatternError(Matcher, Project->GetOption("RegExt"));
        !error.empty())
        throw std::runtime_error(error);
    Log.clear();
    Batch = std::make_unique<TqmBatch>();
    const bool subdirs = Project->Subdir();
    const std::string target = ConsoleTargetDir();
    const std::string source = Project->Source();
    Batch->SetSource(source, target, subdirs);

    Convertor = CreateConvertors(*Batch, ConsoleTargetDir(),
                                 [this](TqmBatch& b, TqmNode& n) { NodeDone(b, n); });
    ConvertorsAlive = Convertor->ChainLength < 1 ? 1 : Convertor->ChainLength;
    Convertor->ResumeChain();
    ProductInfo->AddCounter("C", 0, 1);

    while (ConvertorsAlive.load() > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    Report();
}

void TqmMain::Report() {
    ProductInfo->ReportRun(Batch->NodeCount(), Batch->SuccessCount(), Batch->ErrorCount(),
                           Batch->Errors());
    const std::string logFile = Project->GetOption("LogFile");
    if (!logFile.empty()) {
        std::lock_guard lock(FLogLock);
        WriteTextLines(logFile, JoinLinesCrLf(Log));
    }
}

void TqmMain::NodeDone(TqmBatch&, TqmNode& node) {
    std::string line = ConsoleLogLine(node.Status, node.FileName, node.Message);
    std::lock_guard lock(FLogLock);
    Log.push_back(std::move(line));
}

} // namespace lc
