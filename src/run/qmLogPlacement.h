// Whether a run's log file would be one of the documents it converts or one of its texts.
#pragma once

#include "run/qmRunPlan.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace lc {

// A run that must not start; what() says why.
class ERunRefused : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Throws ERunRefused when `logPath` is, or resolves to (links and the same file under another
// name included), a source the plans would convert, or a text a replacing run would write
// over: the log would be emptied, converted and deleted, or replaced by a text. Reads the
// global Project (mask, filter, target extension, IsOverwrite) and Matcher.
void CheckLogPlacement(const std::string& logPath, const std::vector<TqmRunPlan>& plans);

} // namespace lc
