// The display check made before a window run starts the window toolkit.
#include "app/qmDisplay.h"
#include "support/qmTestSystem.h"

#include <gtest/gtest.h>
#include <map>

using namespace lc;

namespace {

// Where no toolkit platform is named: the desktop on Windows, which every session has; on Linux
// only a display that the environment names.
constexpr bool kDefaultOpens = test::kOnWindows;

struct DisplayCase {
    const char* name;
    // Holds the whole environment of a case: a variable left out here counts as unset, whatever
    // the session running the tests has.
    std::map<std::string, std::string> env;
    bool canOpen;
};

class DisplayTest : public ::testing::TestWithParam<DisplayCase> {};

} // namespace

TEST_P(DisplayTest, PredictsWhetherTheToolkitFindsADisplay) {
    const auto& env = GetParam().env;
    // Answers from the case's map instead of the real environment. A missing variable reads as "",
    // so CanOpenWindow gets the same answer for an unset DISPLAY as for an empty one.
    EXPECT_EQ(CanOpenWindow([&env](const char* name) {
                  const auto it = env.find(name);
                  return it == env.end() ? std::string() : it->second;
              }),
              GetParam().canOpen);
}

// A named platform is judged by its own variable alone: "xcb" with only WAYLAND_DISPLAY set must
// fail, and so must "wayland" with only DISPLAY. In a list one usable entry is enough, so
// "wayland;xcb" with DISPLAY=":1" passes through its second entry. A list of nothing but
// separators counts as no platform named.
INSTANTIATE_TEST_SUITE_P(
    Environments, DisplayTest,
    ::testing::Values(
        DisplayCase{"Nothing", {}, kDefaultOpens},
        DisplayCase{"EmptyDisplay", {{"DISPLAY", ""}}, kDefaultOpens},
        DisplayCase{"X", {{"DISPLAY", ":0"}}, true},
        DisplayCase{"Wayland", {{"WAYLAND_DISPLAY", "wayland-0"}}, true},
        DisplayCase{"Offscreen", {{"QT_QPA_PLATFORM", "offscreen"}}, true},
        DisplayCase{"PlatformArguments", {{"QT_QPA_PLATFORM", "vnc:size=800x600"}}, true},
        DisplayCase{
            "XcbWithoutDisplay", {{"QT_QPA_PLATFORM", "xcb"}, {"WAYLAND_DISPLAY", "w"}}, false},
        DisplayCase{"XcbWithDisplay", {{"QT_QPA_PLATFORM", "xcb"}, {"DISPLAY", ":1"}}, true},
        DisplayCase{
            "WaylandWithoutDisplay", {{"QT_QPA_PLATFORM", "wayland"}, {"DISPLAY", ":1"}}, false},
        DisplayCase{"FallbackListSecondUsable",
                    {{"QT_QPA_PLATFORM", "wayland;xcb"}, {"DISPLAY", ":1"}},
                    true},
        DisplayCase{"FallbackListNoneUsable", {{"QT_QPA_PLATFORM", "wayland-egl;xcb"}}, false},
        DisplayCase{
            "EmptyEntriesMeanTheDefault", {{"QT_QPA_PLATFORM", ";"}, {"DISPLAY", ":1"}}, true}),
    [](const auto& info) { return std::string(info.param.name); });
