// Whether a window run can open its window, judged before the window toolkit is started.
#include "app/qmDisplay.h"

#include "platform/qmEnvironment.h"

#include <string_view>

namespace lc {

namespace {

bool PlatformFindsDisplay(std::string_view platform, const TqmEnvReader& env) {
    if (platform == "xcb")
        return !env("DISPLAY").empty();
    if (platform.starts_with("wayland"))
        return !env("WAYLAND_DISPLAY").empty();
    return true;
}

} // namespace

bool CanOpenWindow(const TqmEnvReader& env) {
    const std::string chosen = env("QT_QPA_PLATFORM");
    std::string_view platforms = chosen;
    bool named = false;
    while (!platforms.empty()) {
        const size_t semicolon = platforms.find(';');
        const std::string_view entry = platforms.substr(0, semicolon);
        const std::string_view platform = entry.substr(0, entry.find(':'));
        if (!platform.empty()) {
            named = true;
            if (PlatformFindsDisplay(platform, env))
                return true;
        }
        platforms = semicolon == std::string_view::npos ? std::string_view()
                                                        : platforms.substr(semicolon + 1);
    }
    if (named)
        return false;
#ifdef _WIN32
    // The toolkit's own platform there draws on the desktop, which every session has.
    return true;
#else
    return !env("DISPLAY").empty() || !env("WAYLAND_DISPLAY").empty();
#endif
}

bool CanOpenWindow() {
    return CanOpenWindow([](const char* name) { return EnvironmentValue(name); });
}

} // namespace lc
