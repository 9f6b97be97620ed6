// What the window's run control needs of the window: the boxes a run reads, where it shows
// its state, and the few things it asks the window to do.
#pragma once

#include <string>

namespace lc {

// Idle: Search and Convert offered. Running: Pause and Stop offered. Ending: Pause or Stop was
// used, the converter threads are finishing their current items.
enum class TqmRunState { Idle, Running, Ending };

class IRunForm {
public:
    virtual ~IRunForm() = default;

    // The Source and Target boxes and the Sub folders box as the user left them.
    virtual std::string SourceText() const = 0;
    virtual std::string TargetText() const = 0;
    virtual bool SubfoldersChecked() const = 0;
    // The run settled the target folder: the Target box shows it.
    virtual void ShowTarget(const std::string& target) = 0;
    // The run cannot start without the Source (or Target) box filled: the focus goes there.
    virtual void AskForSource() = 0;
    virtual void AskForTarget() = 0;

    // A folder in the Source box becomes the folder and the product's mask.
    virtual void ExpandSource() = 0;
    // Adds a file by hand to the current list.
    virtual void PutItem(const std::string& fileName) = 0;
    // When the Target box is empty, puts `folder` into it.
    virtual void SuggestTarget(const std::string& folder) = 0;
    // Writes the list as the unattended run's log. Throws EFileError.
    virtual void ExportList(const std::string& fileName) = 0;

    // Offers the actions that fit `state`: Search and Convert while idle, Pause and Stop while
    // running, none while the converters end.
    virtual void ShowRunState(TqmRunState state) = 0;
    // Why an unattended run cannot start or end as asked. The window shows itself, so that
    // someone reads it before anything else happens: in a message box when `inBox`, else in
    // the status bar.
    virtual void ShowRunProblem(const std::string& reason, bool inBox) = 0;
    // The unattended run is over: the window closes.
    virtual void CloseWindow() = 0;
};

} // namespace lc
