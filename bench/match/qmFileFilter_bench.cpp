// Speed of the batch's file-name filter over 100,000 paths, with and without the pattern cache.
#include "match/RegexEngine.h"
#include "match/qmFileFilter.h"
#include "match/qmMatch.h"
#include "match/qmWildcard.h"
#include "platform/qmText.h"

#include <benchmark/benchmark.h>
#include <string>
#include <vector>

namespace {

constexpr const char* kMask = "*.rtf";
constexpr const char* kExtra = "/(2019|2020)/.*(report|brief)";

// Built once, on the first call, and shared by both benchmarks, so that they filter the same list.
const std::vector<std::string>& Paths() {
    static const std::vector<std::string> paths = [] {
        const char* kExts[] = {".rtf", ".RTF", ".txt", ".doc", ".rtf.bak"};
        const char* kNames[] = {"report", "Brief", "notes", "Übersicht", "letter"};
        std::vector<std::string> out;
        out.reserve(100000);
        // The name turns with i and the extension with i / 5, so 25 paths in a row pair every name
        // with every extension. Item 5 becomes /home/user/archive/2020/project5/report5.RTF: year
        // 2015 + 5, name 0, extension 1. It fits both the mask and the extra pattern, the mask
        // only because case is ignored.
        for (int i = 0; i < 100000; ++i)
            out.push_back("/home/user/archive/" + std::to_string(2015 + i % 7) + "/project" +
                          std::to_string(i % 113) + "/" + kNames[i % 5] + std::to_string(i) +
                          kExts[(i / 5) % 5]);
        return out;
    }();
    return paths;
}

void FilterCached(benchmark::State& state) {
    // Lives outside the timed loop, so what it keeps from one call can serve the following ones.
    const lc::TqmMatch matcher;
    std::size_t accepted = 0;
    for (auto _ : state)
        for (const std::string& path : Paths())
            accepted += lc::AcceptsPath(&matcher, path, kMask, kExtra);
    benchmark::DoNotOptimize(accepted);
    state.SetItemsProcessed(state.iterations() * std::int64_t(Paths().size()));
}
BENCHMARK(FilterCached)->Unit(benchmark::kMillisecond);

// The same filter with a fresh compilation for every test, as a cache-less matcher does.
void FilterCompilePerCall(benchmark::State& state) {
    std::size_t accepted = 0;
    for (auto _ : state)
        for (const std::string& path : Paths()) {
            const std::u16string subject = lc::Utf8ToUtf16(path);
            // The && compiles the second pattern only for a path the mask lets through, so a
            // rejected path costs one compilation and the others two.
            accepted +=
                lc::CompiledPattern(lc::WildcardToPattern(kMask), lc::rxIgnoreCase).Test(subject) &&
                lc::CompiledPattern(kExtra, lc::rxIgnoreCase).Test(subject);
        }
    benchmark::DoNotOptimize(accepted);
    state.SetItemsProcessed(state.iterations() * std::int64_t(Paths().size()));
}
BENCHMARK(FilterCompilePerCall)->Unit(benchmark::kMillisecond);

} // namespace
