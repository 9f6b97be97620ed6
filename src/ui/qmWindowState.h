// What the window remembers between starts: the last Source and Target, the dialogs' folders.
#pragma once

#include "project/qmOptionList.h"

#include <string>

namespace lc {

// Name=Value lines in a small file of the user's state folder. Reading forgives everything: a
// missing, unreadable, oversized or garbled file is an empty memory, and names nobody asks
// for are carried along untouched.
class TqmWindowState {
public:
    explicit TqmWindowState(std::string path);

    // Replaces what is remembered by what the file holds; nothing when it cannot be read.
    void Load();
    // Writes the file whole (aside, then renamed over it), creating its folder; nothing when
    // nothing changed since Load. Throws EFileError.
    void Save();

    // "" when not remembered.
    std::string Get(const std::string& name) const;
    // An empty value, or one that a line cannot hold, forgets `name`.
    void Set(const std::string& name, const std::string& value);

private:
    std::string FPath;
    TqmOptionList FValues;
    std::string FStoredText; // as read or last written
};

// The user's own memory file: "window-state" in StateFolder().
std::string WindowStatePath();

} // namespace lc
