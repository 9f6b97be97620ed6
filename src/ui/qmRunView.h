// What the status line reads of the window's run: its figures, without the run control.
#pragma once

#include <string>

namespace lc {

// How the last run of the current list ended.
enum class TqmRunEnd { None, Done, Paused, Stopped };

// The run's side of what the status line says; the list's counts come from the list.
struct TqmRunFigures {
    bool CanReport = false; // the failures may be reported
    bool Running = false;
    bool Ending = false; // Pause or Stop was used and the converters finish their items
    bool Stopping = false;
    bool ListIsStale = false; // Convert would search again
    bool SearchDone = false;
    bool Searched = false;
    int ItemsLeft = 0;
    int DoneAtStart = 0; // finished rows when the run began
    double RunSeconds = 0;
    double ListSeconds = 0;
    TqmRunEnd LastEnd = TqmRunEnd::None;
    std::string Folder;
    std::string Mask;
    std::string MissingFolder; // the Source names a folder that does not exist
};

class IRunView {
public:
    virtual ~IRunView() = default;
    virtual TqmRunFigures RunFigures() const = 0;
};

} // namespace lc
