// Scratch folders and environment settings that tests undo when they end.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

namespace lc::test {

class TestFolder {
public:
    TestFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "lc-project-XXXXXX").string();
        if (::mkdtemp(pattern.data()))
            FPath = pattern + "/";
    }
    ~TestFolder() {
        std::error_code ec;
        if (!FPath.empty())
            std::filesystem::remove_all(FPath, ec);
    }
    TestFolder(const TestFolder&) = delete;
    TestFolder& operator=(const TestFolder&) = delete;

    // The folder with a trailing delimiter, so that `Path() + "name"` names a file in it.
    const std::string& Path() const { return FPath; }

private:
    std::string FPath;
};

// Sets an environment variable for the life of the object.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : FName(name) {
        if (const char* old = std::getenv(name))
            FOld = old, FHadOld = true;
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (FHadOld)
            ::setenv(FName, FOld.c_str(), 1);
        else
            ::unsetenv(FName);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* FName;
    std::string FOld;
    bool FHadOld = false;
};

} // namespace lc::test
