// What one batch of a run converts: a folder searched, or files given by name.
#pragma once

#include <string>
#include <vector>

namespace lc {

struct TqmRunPlan {
    std::string Source;             // "<folder>/<mask>" to search; empty when Files are given
    std::vector<std::string> Files; // files given by name, in order
    std::string Target;             // the target folder, ending with the delimiter
    bool Subdirs = false;           // the search descends into subfolders
};

} // namespace lc
