// A scratch folder for tests that name their files by appending to the folder's path.
#pragma once

#include "platform/qmPaths.h"
#include "support/qmTestSystem.h"

#include <string>

namespace lc::test {

class TestFolder {
public:
    TestFolder() : FPath(FFolder.Path().string() + kPathDelimiter) {}

    // The folder with a trailing delimiter, so that `Path() + "name"` names a file in it.
    const std::string& Path() const { return FPath; }

private:
    TqmTempFolder FFolder{"lc-project"};
    std::string FPath;
};

} // namespace lc::test
