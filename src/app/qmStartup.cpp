// Program entry: the global objects in their order, the product profile and the choice of run.
#include "app/qmStartup.h"

#include "app/qmApp.h"
#include "app/qmDisplay.h"
#include "app/qmMain.h"
#include "app/qmProductProfile.h"
#include "app/qmUsage.h"
#include "app/qmVersion.h"
#include "info/qmInfo.h"
#include "match/qmMatch.h"
#include "platform/qmCodePage.h"
#include "platform/qmText.h"
#include "project/qmProject.h"

#include <exception>
#include <iostream>
#include <memory>

namespace lc {

namespace {

// Owns one global object and keeps its global pointer set for exactly as long as it lives.
template <class T, class Base = T> class TqmGlobal {
public:
    TqmGlobal(Base*& slot, std::unique_ptr<T> object) : FSlot(slot), FObject(std::move(object)) {
        FSlot = FObject.get();
    }
    ~TqmGlobal() {
        FObject.reset();
        FSlot = nullptr;
    }
    TqmGlobal(const TqmGlobal&) = delete;
    TqmGlobal& operator=(const TqmGlobal&) = delete;
    T& operator*() const { return *FObject; }
    T* operator->() const { return FObject.get(); }

private:
    Base*& FSlot;
    std::unique_ptr<T> FObject;
};

bool IsConsoleRun(const TqmProject& project) {
    // A web source always goes to the window run. Only a source that begins with a web scheme
    // (compared with case) is one: ordinary folders here contain "http" (/srv/httpdocs).
    const std::string source = project.Source();
    const bool web = source.starts_with("http:") || source.starts_with("https:");
    return project.PureConsole() && !web;
}

int RunChosen(int argc, char** argv, TqmWindowRun windowRun, TqmMain& console) {
    if (IsConsoleRun(*Project)) {
        console.Run();
        return 0;
    }
    // Without a display the window toolkit aborts the process; an unattended run that chose
    // the window by mistake must end with a reason instead.
    if (!CanOpenWindow()) {
        std::cerr << Project->Title
                  << ": cannot open a window (no display); set PureConsole=True for a console "
                     "run\n";
        return 1;
    }
    if (!windowRun) {
        std::cerr << Project->Title
                  << ": this build has no window; set PureConsole=True for a console run\n";
        return 1;
    }
    return windowRun(argc, argv);
}

int RunGlobals(int argc, char** argv, TqmWindowRun windowRun);

} // namespace

int RunProgram(int argc, char** argv, TqmWindowRun windowRun) {
    InitSystemLocale();
    if (argc > 1) {
        const std::string first = argv[1];
        if (first == "--help") {
            std::cout << UsageText(ExtractFileName(argv[0]));
            return 0;
        }
        if (first == "--version") {
            std::cout << VersionText("lumetra-converter");
            return 0;
        }
        // A mistyped switch would otherwise become a source path and open the window.
        if (first.starts_with("--")) {
            const std::string name = ExtractFileName(argv[0]);
            std::cerr << name << ": unknown option '" << first << "'\nTry '" << name
                      << " --help' for more information.\n";
            return 2;
        }
    }
    try {
        return RunGlobals(argc, argv, windowRun);
    } catch (const std::exception& e) {
        // The globals are already released (counters and recent list written) by now.
        std::cerr << kLcProductName << ": " << e.what() << '\n';
        return 1;
    }
}

namespace {

int RunGlobals(int argc, char** argv, TqmWindowRun windowRun) {
    // Creation order is the order of these declarations; leaving this scope on any path
    // releases them in reverse.
    TqmGlobal<TqmApp> app(App, std::make_unique<TqmApp>(argc, argv));
    TqmGlobal<TqmInfo> info(ProductInfo, std::make_unique<TqmInfo>(app->ExePath));
    TqmGlobal<TqmProject> project(Project, std::make_unique<TqmProject>(app->ExePath));
    TqmGlobal<TqmMain> console(ConsoleRunner, std::make_unique<TqmMain>());

    ApplyProductProfile(*project);
    const TqmCommandOutcome outcome = project->ParseCommandLine(app->FirstArg);
    if (outcome.Action == TqmCommandAction::OpenInstallPage) {
        info->OpenWebLink("", "ins", outcome.Extra);
        return 0;
    }
    if (outcome.Action == TqmCommandAction::OpenUninstallPage) {
        info->OpenWebLink("", "uni", "");
        return 0;
    }

    TqmGlobal<TqmMatch, TqmMatchBase> matcher(Matcher, std::make_unique<TqmMatch>());
    return RunChosen(argc, argv, windowRun, *console);
}

} // namespace

} // namespace lc
