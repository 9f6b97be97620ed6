// Cost of recording results: distinct failures against successes, item for item, so that a
// run with many failing files is seen to cost what a clean run costs.
#include "batch/qmBatch.h"

#include <benchmark/benchmark.h>
#include <string>

namespace {

using namespace lc;

// state.range(0) items handed out and finished; state.range(1): each one fails with a message
// of its own (1) or succeeds (0). The message is made either way, as a conversion makes its
// target name either way.
void BM_RecordResults(benchmark::State& state) {
    const int items = static_cast<int>(state.range(0));
    const bool fail = state.range(1) != 0;
    for (auto _ : state) {
        TqmBatch batch;
        for (int i = 0; i < items; ++i)
            batch.AddSingleFile("/some/folder/below/the/source/file" + std::to_string(i) + ".rtf");
        while (TqmNode* node = batch.NextNode()) {
            std::string message =
                "Cannot create file \"/out/file" + std::to_string(node->Index) + ".txt\".";
            if (fail) {
                batch.AddError(message);
                batch.SetNodeResult(*node, 2, std::move(message));
            } else {
                batch.AddSuccess();
                batch.SetNodeResult(*node, 1, std::move(message));
            }
        }
        if (batch.ErrorCount() + batch.SuccessCount() != items)
            state.SkipWithError("not every item was finished");
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RecordResults)
    ->ArgNames({"items", "fail"})
    ->ArgsProduct({{5000, 10000, 20000}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

} // namespace
