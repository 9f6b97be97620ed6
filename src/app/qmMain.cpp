// The console run: one batch converted without a window, with its log file and report.
#include "app/qmMain.h"

#include "info/qmInfo.h"
#include "match/qmFileFilter.h"
#include "platform/qmFileSystem.h"
#include "platform/qmText.h"
#include "project/qmProject.h"
#include "project/qmSourcePath.h"

#include <stdexcept>

namespace lc {

TqmMain* ConsoleRunner = nullptr;

std::string ConsoleLogLine(int status, const std::string& fileName, const std::string& message) {
    const char* word = status == 1 ? "Success" : status == 2 ? "Failure" : "Running";
    return std::string(word) + " => " + fileName + " => " + message;
}

std::string ConsoleKeptLine(const std::string& fileName, const std::string& why) {
    return "Kept => " + fileName + " => " + why;
}

std::string ConsoleTargetDir() {
    std::string target = Project->TargetDir();
    if (!target.empty())
        return target;
    target = ExtractFilePath(
        TqmBatch::NormalizePath(SourceWithMask(Project->Source(), Project->SourceMask)));
    if (target.empty())
        throw std::runtime_error(
            "The Target option is empty and the Source option names no folder.");
    return target;
}

void TqmMain::Run() {
    const TqmProject::TqmRunPin pin(*Project);
    // A filter that cannot be applied would let every file through, to be converted and,
    // with DeleteSource, deleted.
    if (const std::string error = ExtraPatternError(Matcher, Project->GetOption("RegExt"));
        !error.empty())
        throw std::runtime_error(error);
    const std::string logFile = Project->GetOption("LogFile");
    if (!logFile.empty())
        Log = std::make_unique<TqmLineLog>(logFile);
    Batch = std::make_unique<TqmBatch>();
    const bool subdirs = Project->Subdir();
    const std::string target = ConsoleTargetDir();
    const std::string source = SourceWithMask(Project->Source(), Project->SourceMask);
    Batch->SetSource(source, target, subdirs);

    Convertor = CreateConvertors(*Batch, ConsoleTargetDir(),
                                 [this](TqmBatch& b, TqmNode& n) { NodeDone(b, n); });
    Convertor->SetOnTextPlaced([this](TqmBatch& b, TqmNode& n) { TextPlaced(b, n); });
    ConvertorsAlive = Convertor->ChainLength < 1 ? 1 : Convertor->ChainLength;
    Convertor->ResumeChain();
    ProductInfo->AddCounter("C", 0, 1);

    // No member waits for this thread (there is no OnFinish), so their ends can be joined.
    Convertor->WaitChain();
    Report();
}

void TqmMain::Report() {
    std::vector<std::string> messages = Batch->Errors();
    {
        const std::lock_guard lock(FKeptLock);
        for (const std::string& kept : FKept)
            messages.push_back("Source kept: " + kept);
    }
    ProductInfo->ReportRun(Batch->NodeCount(), Batch->SuccessCount(), Batch->ErrorCount(),
                           messages);
}

void TqmMain::TextPlaced(TqmBatch&, TqmNode& node) {
    if (Log)
        Log->Append(ConsoleLogLine(node.Status, node.FileName, node.Message));
}

void TqmMain::NodeDone(TqmBatch&, TqmNode& node) {
    // A placed text was logged before its source was touched.
    const bool placed = node.Status == 1 && !node.Message.empty();
    if (!placed && Log)
        Log->Append(ConsoleLogLine(node.Status, node.FileName, node.Message));
    if (node.Kept.empty())
        return;
    if (Log)
        Log->Append(ConsoleKeptLine(node.FileName, node.Kept));
    const std::lock_guard lock(FKeptLock);
    FKept.push_back(node.FileName + ": " + node.Kept);
}

} // namespace lc
