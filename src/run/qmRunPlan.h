// What one batch of a run converts: a folder searched, or files given by name.
#pragma once

#include <string>
#include <vector>

namespace lc {

struct TqmRunPlan {
    // "<folder>/<mask>" to search. With Files nothing is searched: it names the folder whose
    // subfolders the files' targets keep, or is empty when they keep only their names.
    std::string Source;
    std::vector<std::string> Files; // files given by name, in order
    std::string Target;             // the target folder, ending with the delimiter
    bool Subdirs = false;           // the search descends into subfolders
    // Only new work: a source whose text is there and no older than the source is skipped.
    bool Update = false;
    // The target folder is made as the search starts; otherwise only for a text about to be
    // written, so that a run that writes nothing makes nothing.
    bool MakeTarget = true;
};

} // namespace lc
