// The one store of options, product profile, current project file and recent projects.
#pragma once

#include "platform/qmPaths.h"
#include "platform/qmSnapshot.h"
#include "project/qmBinding.h"
#include "project/qmOptionList.h"

#include <functional>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <vector>

namespace lc {

class TqmConvertor;

// The most converter threads a run starts, whatever ThreadsCount says.
constexpr int kMaxThreadsCount = 256;

// Creates one converter thread object of the product's concrete class.
using TqmConverterClass = std::function<std::unique_ptr<TqmConvertor>()>;

// The file dialogs a project operation may show; the window fills this in. Each returns false
// when the user cancels.
class IProjectDialogs {
public:
    virtual ~IProjectDialogs() = default;
    virtual bool OpenFile(const std::string& filter, const std::string& initialPath,
                          std::string& chosen) = 0;
    virtual bool SaveFile(const std::string& filter, const std::string& defaultExt,
                          const std::string& initialPath, std::string& chosen) = 0;
};

// What the command line asked for beyond loading options.
enum class TqmCommandAction { Continue, OpenInstallPage, OpenUninstallPage };
struct TqmCommandOutcome {
    TqmCommandAction Action = TqmCommandAction::Continue;
    std::string Extra; // the I switch's text after the letter
};

class TqmProject {
public:
    // `exePath` is the program file's full path: the default project and the recent list are
    // named after it. An empty path keeps no recent list (the command for scripts).
    explicit TqmProject(std::string exePath);
    ~TqmProject();
    TqmProject(const TqmProject&) = delete;
    TqmProject& operator=(const TqmProject&) = delete;

    // Product profile, set once at start-up before any other thread exists.
    TqmConverterClass ConverterClass;
    bool AutoTarget = true;
    bool DefaultOverwrite = true;
    std::string ProjectExt;
    std::string ProjectFilter;
    std::string ProductCode;
    char PathDelimiter =
        kPathDelimiter; // while it is the platform's own, target folders are created
    std::string Title;
    std::string SourceFilter;
    std::string SourceMask;
    std::string TargetExt;
    std::string AltTargetExt;
    std::string MacroTargetExt;
    std::string Version;

    // Main-thread state.
    std::string ProjectPath;
    std::string InlineOptions;
    std::vector<std::string> RecentProjects;
    const std::string ExePath;

    // Option access; safe from any thread while the main thread replaces the options. While
    // options are pinned, GetOption and the readers below give the pinned values.
    std::string GetOption(std::string_view name) const;
    void SetOption(std::string_view name, std::string_view value);
    std::string OptionsText() const;            // every line followed by CR LF
    void SetOptionsText(std::string_view text); // whole-text replacement
    std::vector<std::string> OptionLines() const;

    // A run reads one set of options: PinOptions (main thread, as a run starts) keeps a copy
    // that GetOption and the readers give until UnpinOptions (once the run has ended). Edits
    // meanwhile (SetOption, SetOptionsText, the binding, opening and saving) change the
    // current options, which the next run pins.
    void PinOptions();
    void UnpinOptions();
    // Pins the options for a run that lasts as long as the pin itself.
    class TqmRunPin {
    public:
        explicit TqmRunPin(TqmProject& project) : FProject(project) { project.PinOptions(); }
        ~TqmRunPin() { FProject.UnpinOptions(); }
        TqmRunPin(const TqmRunPin&) = delete;
        TqmRunPin& operator=(const TqmRunPin&) = delete;

    private:
        TqmProject& FProject;
    };

    // Option readers (read afresh on every call unless the options are pinned).
    int Daemon() const;
    // At most kMaxThreadsCount; a larger value reads as the bound.
    int ThreadsCount() const;
    bool DeleteSource() const;
    bool KeepFileTime() const;
    bool KeepTargetSubdirs() const;
    bool MacroEnabled() const;
    bool PureConsole() const;
    bool Subdir() const;
    int IsOverwrite() const; // 0 keep beside, 1 overwrite, 9 skip
    bool IsRunAndClose() const;
    std::string Source() const;
    std::string Target() const;
    std::string RenameSource() const;
    // Target as a folder ready for use: created when missing, delimiter appended.
    std::string TargetDir() const;

    // Command line and project files.
    TqmCommandOutcome ParseCommandLine(const std::string& firstArg);
    void LoadDefault();
    // Whether a project file's options were read (not when cancelled, unreadable or a source).
    bool OpenProject(bool noDialog);
    void NewProject();
    // False when the user cancelled the file dialog; a failed write throws EFileError.
    bool SaveProject();
    bool SaveProjectAs();
    void UpdateOptions(bool save);
    void AddRecent();
    bool IsProjectFile(std::string_view path) const;
    std::string RecentFileName() const;
    std::string DefaultProjectPath() const;
    void SetDialogs(IProjectDialogs* dialogs) { FDialogs = dialogs; }

    // Control binding.
    void RegisterControl(IBoundControl* control);
    void OptionsToControls();
    void ControlsToOptions();
    void ReleaseControls();

private:
    // The current options, pinned or not: what editing and saving work on.
    std::string CurrentOption(std::string_view name) const;
    void LoadRecent();
    void SaveRecent() const;

    mutable std::shared_mutex FOptionsLock;
    TqmOptionList FOptions;
    std::unique_ptr<const TqmOptionList> FPinned; // the running batch's options, if any
    // The readers converters ask for every file, read once from the pinned options: looking
    // them up by name on every call was a tenth of a small file's conversion. A reader sees
    // them without the options' lock while a run lasts, and holds the set it read for as long
    // as it reads it, so that a converter still ending never reads a freed one.
    struct TqmPinnedReads {
        bool DeleteSource, KeepFileTime, KeepTargetSubdirs, MacroEnabled;
        int IsOverwrite;
        std::string RenameSource;
    };
    TqmSnapshot<TqmPinnedReads> FPinnedReads;
    std::shared_ptr<const TqmPinnedReads> PinnedReads() const { return FPinnedReads.Load(); }
    std::vector<IBoundControl*> FBoundControls;
    IProjectDialogs* FDialogs = nullptr;
    std::vector<std::string> FStoredRecent; // the list as read from its file
    bool FRecentStored = false;             // whether the file was read
};

// The one project of the process; set by start-up, null before and after.
extern TqmProject* Project;

// Why `suffix` cannot be the RenameSource option: appended to a source's path, a path
// separator would move the source into another folder (or anywhere, with ".."), and a NUL
// would cut the name. Empty when it can. Checked before a run starts.
std::string RenameSourceError(std::string_view suffix);

} // namespace lc
