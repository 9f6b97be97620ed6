// The start of a run, the same for every front end: its options checked, its target folder
// named, its log placed and opened.
#pragma once

#include "run/qmLogPlacement.h"
#include "run/qmRunLog.h"
#include "run/qmRunPlan.h"

#include <memory>
#include <string>
#include <vector>

namespace lc {

// An option that cannot drive a run: what() is the sentence the console run and the window
// show; its parts are for a front end that words the refusal its own way.
class EOptionRefused : public ERunRefused {
public:
    EOptionRefused(std::string option, std::string value, std::string reason,
                   const std::string& message)
        : ERunRefused(message), Option(std::move(option)), Value(std::move(value)),
          Reason(std::move(reason)) {}

    std::string Option; // the option's name, as in a project
    std::string Value;  // its value as given
    // Why it cannot be used: the expression engine's own words for a pattern, what() for
    // any other option.
    std::string Reason;
};

// Throws EOptionRefused when the options cannot drive a run safely: a RegExt filter that
// cannot be applied would let every file through, a RenameSource suffix holding a path
// separator would move sources elsewhere. Reads the global Project and Matcher.
void CheckRunOptions();

// The folder a run's texts go to: `target`, or when it is empty the folder of `source` (a
// "<folder>/<mask>" or a file's path, as the run takes it), so that each text lands beside its
// document. Empty when neither names a folder.
std::string RunTargetFolder(const std::string& target, const std::string& source);

// The log of a run of `plans`, or none when `logPath` is empty. Its place is checked first
// (CheckLogPlacement), so that a log that would be one of the run's documents or texts is
// never opened; it is opened before anything is converted, so that one that cannot be written
// ends the run before it starts. Throws ERunRefused or EFileError.
std::unique_ptr<TqmRunLog> OpenRunLog(const std::string& logPath, TqmLogStyle style,
                                      const std::vector<TqmRunPlan>& plans);

} // namespace lc
