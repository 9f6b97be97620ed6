// The console run: one batch converted without a window, with its log file and report.
#pragma once

#include "run/qmRun.h"
#include "run/qmRunLog.h"

#include <memory>
#include <string>

namespace lc {

class TqmMain {
public:
    // The whole console run; errors that end it (a filter that cannot be applied, a log file
    // that cannot be written or that is one of the run's documents or texts, an unusable
    // target) leave as exceptions. The log file is opened first, so that one that cannot be
    // written ends the run before anything is converted; one that fails during the run ends
    // it after the items in hand, with the report made and the reason thrown.
    void Run();
    // Counters and the error report (failures, then the sources kept against the options).
    void Report();

    // The log outlives the run writing to it.
    std::unique_ptr<TqmRunLog> Log; // none when LogFile is empty
    std::unique_ptr<TqmRun> Core;
};

// The target folder of a console run: the Target option as a folder; when it is empty, the
// source's own folder, so that each text lands beside its document. Throws when neither names
// a folder.
std::string ConsoleTargetDir();

extern TqmMain* ConsoleRunner;

} // namespace lc
