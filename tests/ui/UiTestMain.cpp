// Runs the window's Qt Test suites, all of them or the one named as the first argument.
#include "UiTestSupport.h"

#include <QApplication>
#include <QTest>
#include <cstring>
#include <vector>

// Picks the suites to run, hands each the same trimmed argument list and folds their failure
// counts into the exit code. Each suite is made just before its run and destroyed before the next
// one starts, while one QApplication serves them all.
int main(int argc, char** argv) {
    QApplication application(argc, argv);
    const std::pair<const char*, std::unique_ptr<QObject> (*)()> suites[] = {
        {"AskFirstTest", &lc::MakeAskFirstTest},
        {"BindingTest", &lc::MakeBindingTest},
        {"FileListTest", &lc::MakeFileListTest},
        {"GermanTest", &lc::MakeGermanTest},
        {"IconsTest", &lc::MakeIconsTest},
        {"KeyboardAccessTest", &lc::MakeKeyboardAccessTest},
        {"MainWindowTest", &lc::MakeMainWindowTest},
        {"RunControlTest", &lc::MakeRunControlTest},
        {"ScreenFitTest", &lc::MakeScreenFitTest},
        {"ShellDialogsTest", &lc::MakeShellDialogsTest},
        {"StatusLineTest", &lc::MakeStatusLineTest},
        {"UnsavedOptionsTest", &lc::MakeUnsavedOptionsTest},
        {"WindowStateTest", &lc::MakeWindowStateTest},
    };
    // With the arguments "GermanTest -v2" only that suite runs and Qt Test sees just "-v2"; with
    // "-v2" alone every suite runs.
    const char* only = argc > 1 && argv[1][0] != '-' ? argv[1] : nullptr;
    // Qt Test reads its own options from what follows the suite name.
    std::vector<char*> args{argv[0]};
    for (int i = only ? 2 : 1; i < argc; ++i)
        args.push_back(argv[i]);
    int failures = 0;
    bool ran = false;
    for (const auto& [name, make] : suites) {
        if (only && std::strcmp(only, name) != 0)
            continue;
        ran = true;
        const std::unique_ptr<QObject> suite = make();
        failures += QTest::qExec(suite.get(), static_cast<int>(args.size()), args.data());
    }
    // A name that matches no suite leaves `ran` false, which fails the run instead of passing with
    // nothing tested.
    return ran && failures == 0 ? 0 : 1;
}
