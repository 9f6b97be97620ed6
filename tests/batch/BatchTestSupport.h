// Fixtures for the engine tests: a scratch folder, a project with the product profile, and a
// small converter that writes a file or fails on demand.
#pragma once

#include "batch/qmBatch.h"
#include "batch/qmConvertor.h"
#include "match/qmMatch.h"
#include "project/qmProject.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace lc::test {

namespace fs = std::filesystem;

// A fresh folder below the system's temporary folder, removed with everything in it.
class TScratch {
public:
    TScratch();
    ~TScratch();
    TScratch(const TScratch&) = delete;
    TScratch& operator=(const TScratch&) = delete;

    // The folder with a trailing delimiter.
    const std::string& Dir() const { return FDir; }
    // A path below the folder, given with '/' between its parts, in the system's own form, as
    // the engine builds its paths.
    std::string Path(const std::string& relative) const;
    // Creates the file (and its folders) with `text` and returns its full path.
    std::string Write(const std::string& relative, const std::string& text = "x") const;
    std::string MakeDir(const std::string& relative) const;

private:
    std::string FDir;
};

std::string ReadAll(const std::string& path);
// A path with '/' between its parts, as the tests name them, whatever the system's delimiter.
std::string Portable(std::string path);
// The other way: a path with '/' between its parts in the system's own form.
std::string Native(std::string path);

// What the test converter saw; shared by every member of a chain.
struct TConversionLog {
    std::mutex Lock;
    std::vector<int> TimesConverted; // by item index
    std::vector<int> Order;          // item indexes in the order their results were recorded
    std::atomic<int> DelayMs{0};     // each conversion takes this long
    std::atomic<int> Running{0};     // conversions in progress
    // Called as each conversion starts, on its thread; set while no run is going.
    std::function<void()> OnStart;

    void Record(int index);
};

// Writes "text of <source name>" to the target. A source name holding "fail" fails the item
// as a conversion failure would; one holding "throw" throws past the conversion.
class TTestConvertor : public TqmConvertor {
public:
    explicit TTestConvertor(TConversionLog* log) : FLog(log) {}

protected:
    void ConvertNode(TqmBatch& batch, TqmNode& node) override;

private:
    TConversionLog* FLog;
};

// The product profile in a project of its own, installed as Project with the regex matcher,
// for the lifetime of the fixture. Options start empty.
class TProjectScope {
public:
    TProjectScope();
    ~TProjectScope();
    TProjectScope(const TProjectScope&) = delete;
    TProjectScope& operator=(const TProjectScope&) = delete;

    TqmProject& Get() { return *FProject; }
    TConversionLog Log;

private:
    TScratch FHome;
    std::unique_ptr<TqmProject> FProject;
    TqmMatch FMatcher;
};

// Runs `work` on a thread of its own and returns once it has; work that has not ended within a
// minute ends the test program, so that a hang fails in a minute instead of at ctest's timeout.
void EndsWithin(const std::function<void()>& work);
// Waits until `done` holds, looking again as soon as the thread may; false after 30 s.
template <typename F> bool WaitUntil(F done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::yield();
    }
    return true;
}

// Runs a chain on `batch` the way the console run does and returns when every member ended.
void RunChain(TqmBatch& batch, const std::string& target, const TqmNodeEvent& onNodeDone = {});

// Items of the batch as (index, file name, status, message, kept), read under its lock.
struct TItem {
    int Index;
    std::string FileName;
    int Status;
    std::string Message;
    std::string Kept;
};
std::vector<TItem> Items(TqmBatch& batch);

} // namespace lc::test
