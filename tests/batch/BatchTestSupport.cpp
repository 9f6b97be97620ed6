// The engine test fixtures.
#include "BatchTestSupport.h"

#include "platform/qmFileSystem.h"
#include "platform/qmPaths.h"
#include "platform/qmText.h"
#include "support/qmTestSystem.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <future>
#include <sstream>
#include <stdexcept>

namespace lc::test {

// The trailing delimiter is part of FDir, so Path can append a relative name directly and the
// tests can cut a name down to its relative part by the length of Dir().
TScratch::TScratch() : FDir(MakeTempFolder("lc-batch").string() + kPathDelimiter) {}

TScratch::~TScratch() {
    RemoveTree(FDir);
}

std::string TScratch::Path(const std::string& relative) const {
    return FDir + Native(relative);
}

std::string TScratch::Write(const std::string& relative, const std::string& text) const {
    const std::string path = Path(relative);
    // An output stream creates a file but no folders, so the parents have to exist before it
    // opens.
    fs::create_directories(fs::path(path).parent_path());
    // The unnamed stream is closed at the end of this statement, so the file is complete before
    // its path is returned.
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

std::string TScratch::MakeDir(const std::string& relative) const {
    const std::string path = Path(relative);
    fs::create_directories(path);
    return path;
}

// A file that cannot be opened gives the same empty string as an empty file.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string Portable(std::string path) {
    std::replace(path.begin(), path.end(), kPathDelimiter, '/');
    return path;
}

std::string Native(std::string path) {
    std::replace(path.begin(), path.end(), '/', kPathDelimiter);
    return path;
}

// Indexes may arrive in any order from several threads, so the vector grows to fit: index 4
// arriving first makes five entries, four of them still 0.
void TConversionLog::Record(int index) {
    const std::lock_guard guard(Lock);
    if (TimesConverted.size() <= static_cast<size_t>(index))
        TimesConverted.resize(static_cast<size_t>(index) + 1);
    ++TimesConverted[static_cast<size_t>(index)];
    Order.push_back(index);
}

void TTestConvertor::ConvertNode(TqmBatch& batch, TqmNode& node) {
    ++FLog->Running;
    // Counts the conversion as ended on every way out, including the exception that is meant to
    // leave this method.
    struct TDone {
        TConversionLog* Log;
        ~TDone() { --Log->Running; }
    } done{FLog};
    if (FLog->OnStart)
        FLog->OnStart();
    if (const int delay = FLog->DelayMs.load())
        std::this_thread::sleep_for(std::chrono::milliseconds(delay));
    const std::string target = MakeTargetName(batch, node);
    // Recorded before the outcome is known, so items that fail, throw or have no target still
    // count as converted.
    FLog->Record(node.Index);
    if (target.empty())
        return;
    const std::string name = ExtractFileName(node.FileName);
    // Thrown outside the try block, so the item gets no status here and the exception reaches the
    // caller. This check comes first, so a name holding both "throw" and "fail" throws.
    if (name.find("throw") != std::string::npos)
        throw std::runtime_error("Unexpected: " + name);
    try {
        if (name.find("fail") != std::string::npos)
            throw std::runtime_error("Failed to Load Stream");
        WriteFileBytes(target, "text of " + name);
        PostProcess(batch, node, target);
        // The message of a converted item is its target path, while a failed item keeps the error
        // text there.
        batch.SetNodeResult(node, 1, target);
        batch.AddSuccess();
    } catch (const std::exception& e) {
        batch.SetNodeResult(node, 2, e.what());
        batch.AddError(e.what());
    }
}

TProjectScope::TProjectScope()
    : FProject(std::make_unique<TqmProject>(FHome.Path("lumetra-converter"))) {
    FProject->TargetExt = ".txt";
    FProject->ProductCode = "korvane";
    // The converters write to this scope's Log, so the scope has to outlive every chain made from
    // its project.
    FProject->ConverterClass = [this] { return std::make_unique<TTestConvertor>(&Log); };
    Project = FProject.get();
    Matcher = &FMatcher;
    SkipTildeFiles = true;
}

TProjectScope::~TProjectScope() {
    Matcher = nullptr;
    Project = nullptr;
}

// Giving up has to abort: the future of std::async waits for its thread when destroyed, so merely
// returning would hang as well.
void EndsWithin(const std::function<void()>& work) {
    auto done = std::async(std::launch::async, work);
    if (done.wait_for(std::chrono::minutes(1)) != std::future_status::ready) {
        std::fprintf(stderr, "the work did not end within a minute\n");
        std::abort();
    }
    // Passes an exception thrown by `work` on to the caller.
    done.get();
}

void RunChain(TqmBatch& batch, const std::string& target, const TqmNodeEvent& onNodeDone) {
    TqmConvertorChain chain = CreateConvertors(batch, target, onNodeDone);
    chain->ResumeChain();
    EndsWithin([&] { chain->WaitChain(); });
}

// Copies the items while the list is locked, so callers can compare them after the lock is gone.
std::vector<TItem> Items(TqmBatch& batch) {
    std::vector<TItem> items;
    const TqmLockedList list = batch.LockList();
    for (int i = 0; i < list.Count(); ++i)
        items.push_back(
            {list[i].Index, list[i].FileName, list[i].Status, list[i].Message, list[i].Kept});
    return items;
}

} // namespace lc::test
