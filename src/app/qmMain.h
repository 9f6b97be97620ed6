// The console run: one batch converted without a window, with its log file and report.
#pragma once

#include "batch/qmBatch.h"
#include "batch/qmConvertor.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace lc {

class TqmMain {
public:
    // The whole console run; errors that end it (an unwritable log file, an unusable target)
    // leave as exceptions.
    void Run();
    // Counters, the error report, then the log file.
    void Report();
    // Per-result event on a converter thread: appends the item's log line.
    void NodeDone(TqmBatch& batch, TqmNode& node);

    // The batch outlives the chain that drains it: members are destroyed in reverse order.
    std::unique_ptr<TqmBatch> Batch;
    TqmConvertorChain Convertor;
    std::vector<std::string> Log;

private:
    std::mutex FLogLock;
};

// "%s => %s => %s" with the status word ("Success", "Failure", "Running"), file and message.
std::string ConsoleLogLine(int status, const std::string& fileName, const std::string& message);

// The target folder of a console run: the Target option as a folder; when it is empty, the
// source's own folder, so that each text lands beside its document. Throws when neither names
// a folder.
std::string ConsoleTargetDir();

extern TqmMain* ConsoleRunner;

} // namespace lc
