// The console run: one batch converted without a window, with its log file and report.
#pragma once

#include "batch/qmBatch.h"
#include "batch/qmConvertor.h"
#include "platform/qmLineLog.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace lc {

class TqmMain {
public:
    // The whole console run; errors that end it (an unwritable log file, an unusable target)
    // leave as exceptions. The log file is created first, so that one that cannot be written
    // ends the run before anything is converted.
    void Run();
    // Counters and the error report (failures, then the sources kept against the options).
    void Report();
    // Per-result event on a converter thread: logs failures, skipped items and kept sources.
    void NodeDone(TqmBatch& batch, TqmNode& node);
    // On a converter thread, before the item's source is deleted or renamed: logs its success.
    void TextPlaced(TqmBatch& batch, TqmNode& node);

    // The log outlives the chain writing to it, and the batch the chain draining it: members
    // are destroyed in reverse order.
    std::unique_ptr<TqmLineLog> Log; // none when LogFile is empty
    std::unique_ptr<TqmBatch> Batch;
    TqmConvertorChain Convertor;

private:
    std::mutex FKeptLock;
    std::vector<std::string> FKept; // "<file>: <why>" for each source kept against the options
};

// "%s => %s => %s" with the status word ("Success", "Failure", "Running", or "Kept" for a
// source kept although the options asked to delete or rename it), file and message.
std::string ConsoleLogLine(int status, const std::string& fileName, const std::string& message);
// The line that follows an item's Success line when its source was kept: "Kept => file => why".
std::string ConsoleKeptLine(const std::string& fileName, const std::string& why);

// The target folder of a console run: the Target option as a folder; when it is empty, the
// source's own folder, so that each text lands beside its document. Throws when neither names
// a folder.
std::string ConsoleTargetDir();

extern TqmMain* ConsoleRunner;

} // namespace lc
