// How lumetra-convert's diagnostics reach standard error: one line each, with the priority
// the journal reads when the command runs as a service.
#pragma once

#include <string>

namespace lc::cli {

// sd-daemon's priorities: what `journalctl -p` filters on.
enum class TqmPriority { Error = 3, Warning = 4, Notice = 5, Info = 6 };

// Writes "lumetra-convert: TEXT" and a line end to standard error in one write. When standard
// error is the journal's stream (JOURNAL_STREAM names its device and inode), the line begins
// with "<N>", N the priority, as sd-daemon(3) describes.
void Say(TqmPriority priority, const std::string& text);
// The same for a line of its own, without the program's name.
void SayLine(TqmPriority priority, const std::string& line);

// Whether standard error is connected to the journal; read once.
bool StderrIsJournal();

} // namespace lc::cli
