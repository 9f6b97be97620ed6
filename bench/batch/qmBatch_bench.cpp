// Speed of the batch engine: searching a tree of 100,000 files and handing them out to a
// converter chain whose conversion does nothing, the search alone, and the queue alone.
#include "batch/qmBatch.h"
#include "batch/qmConvertor.h"
#include "match/qmMatch.h"
#include "project/qmProject.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace lc;

constexpr int kFolders = 100;
constexpr int kSubfolders = 10;
constexpr int kFilesPerFolder = 100;
constexpr int kFiles = kFolders * kSubfolders * kFilesPerFolder;

// Records the result the way a conversion does, and nothing else.
class TNullConvertor : public TqmConvertor {
protected:
    void ConvertNode(TqmBatch& batch, TqmNode& node) override {
        batch.SetNodeResult(node, 1, {});
        batch.AddSuccess();
    }
};

// The generated tree and a project, made once for the whole run and removed at its end.
class TBenchWorld {
public:
    TBenchWorld() {
        std::string pattern = (fs::temp_directory_path() / "lc-batch-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            std::abort();
        FRoot = pattern + "/";
        for (int d = 0; d < kFolders; ++d)
            for (int s = 0; s < kSubfolders; ++s) {
                const std::string folder =
                    FRoot + "in/d" + std::to_string(d) + "/s" + std::to_string(s) + "/";
                fs::create_directories(folder);
                for (int f = 0; f < kFilesPerFolder; ++f)
                    std::ofstream(folder + "file" + std::to_string(f) + ".rtf") << "x";
            }
        FProject = std::make_unique<TqmProject>(FRoot + "lumetra-converter");
        FProject->TargetExt = ".txt";
        FProject->ConverterClass = [] { return std::make_unique<TNullConvertor>(); };
        Project = FProject.get();
        SkipTildeFiles = true;
    }
    ~TBenchWorld() {
        Project = nullptr;
        FProject.reset();
        std::error_code ec;
        fs::remove_all(FRoot, ec);
    }
    std::string Source() const { return FRoot + "in/*.rtf"; }
    std::string Target() const { return FRoot + "out/"; }
    TqmProject& GetProject() { return *FProject; }

private:
    std::string FRoot;
    std::unique_ptr<TqmProject> FProject;
};

TBenchWorld& World() {
    static TBenchWorld world;
    return world;
}

// Matcher for the whole benchmark: the product's regex test, or none (every path passes).
void UseMatcher(bool regex) {
    static TqmMatch matcher;
    Matcher = regex ? &matcher : nullptr;
}

// Search and convert the whole tree as the console run does: state.range(0) threads,
// state.range(1) whether file names go through the regex filter.
void BM_SearchAndHandOut(benchmark::State& state) {
    TBenchWorld& world = World();
    world.GetProject().SetOption("ThreadsCount", std::to_string(state.range(0)));
    UseMatcher(state.range(1) != 0);
    for (auto _ : state) {
        TqmBatch batch;
        batch.SetSource(world.Source(), world.Target(), true);
        TqmConvertorChain chain = CreateConvertors(batch, world.Target(), {});
        chain->ResumeChain();
        // Joined as the console run does, so the figure ends with the last item's thread.
        chain->WaitChain();
        if (batch.SuccessCount() != kFiles)
            state.SkipWithError("not every file was converted");
    }
    state.SetItemsProcessed(state.iterations() * kFiles);
}
BENCHMARK(BM_SearchAndHandOut)
    ->ArgNames({"threads", "regex"})
    ->ArgsProduct({{1, 2, 8}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The search alone, without converters.
void BM_SearchOnly(benchmark::State& state) {
    TBenchWorld& world = World();
    UseMatcher(state.range(0) != 0);
    for (auto _ : state) {
        TqmBatch batch;
        batch.SetSource(world.Source(), world.Target(), true);
        batch.WaitFor();
        if (batch.NodeCount() != kFiles)
            state.SkipWithError("not every file was found");
    }
    state.SetItemsProcessed(state.iterations() * kFiles);
}
BENCHMARK(BM_SearchOnly)
    ->ArgNames({"regex"})
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The queue alone: append and hand out in-memory items on one thread, no file system.
void BM_QueueOnly(benchmark::State& state) {
    UseMatcher(false);
    const std::string name = "/some/folder/below/the/source/file.rtf";
    for (auto _ : state) {
        TqmBatch batch;
        for (int i = 0; i < kFiles; ++i)
            batch.AddFile(name);
        batch.AddSingleFile(name);
        while (TqmNode* node = batch.NextNode()) {
            batch.SetNodeResult(*node, 1, {});
            batch.AddSuccess();
        }
    }
    state.SetItemsProcessed(state.iterations() * (kFiles + 1));
}
BENCHMARK(BM_QueueOnly)->Unit(benchmark::kMillisecond);

// The queue alone with state.range(0) consumer threads taking items while this thread appends
// them, state.range(1) at a time: 1 appends each alone, as files given by hand are (each looked
// up), so that the wake-up of a waiting consumer per appended item is part of the figure; 100
// appends them as the search appends a folder of 100 files, waking waiting consumers once per
// group.
void BM_QueueHandOut(benchmark::State& state) {
    UseMatcher(false);
    const std::string name = "/some/folder/below/the/source/file.rtf";
    const auto consumers = static_cast<int>(state.range(0));
    const auto group = static_cast<int>(state.range(1));
    for (auto _ : state) {
        TqmBatch batch;
        std::vector<std::jthread> threads;
        for (int t = 0; t < consumers; ++t)
            threads.emplace_back([&batch] {
                while (TqmNode* node = batch.NextNode()) {
                    batch.SetNodeResult(*node, 1, {});
                    batch.AddSuccess();
                }
            });
        // Files given by hand are each looked up to be converted once; the search appends what
        // it lists with the identity it read, as this does.
        for (int i = 0; i < kFiles; ++i)
            if (group == 1)
                batch.AddFile(name, false);
            else
                batch.AddSearched(name, (i + 1) % group != 0, std::nullopt);
        batch.AddSingleFile(name);
        threads.clear();
        if (batch.SuccessCount() != kFiles + 1)
            state.SkipWithError("not every item was handed out");
    }
    state.SetItemsProcessed(state.iterations() * (kFiles + 1));
}
BENCHMARK(BM_QueueHandOut)
    ->ArgNames({"threads", "group"})
    ->ArgsProduct({{1, 2, 8}, {1, 100}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

BENCHMARK_MAIN();
