// The core's failure messages worded for standard error as Unix tools word theirs.
#pragma once

#include <string>

namespace lc::cli {

// "cannot create 'out/letter.txt': Permission denied" for a message of the form
// `Cannot create file "PATH". REASON` (and the core's other such texts: the path that failed,
// always quoted, and the system's reason after a colon), "write error: REASON" for standard
// output, as cat says it; otherwise "WHAT: MESSAGE", WHAT quoted as ls quotes names. Control
// characters in the message come out escaped.
std::string FailureText(const std::string& what, const std::string& message);

// `name` in single quotes (as QuoteName quotes it, and quoted when it would not be), as
// coreutils names a file it could not act on.
std::string QuotedAlways(const std::string& name);

} // namespace lc::cli
