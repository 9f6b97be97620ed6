// The window's file list with 100,000 rows, as a big run fills it: the cost of a click on a
// column header (the list sorted by it, the view laid out again) and of one timer tick applying
// a burst of results while the list is sorted. Both stall the window while they last.
#include "ui/qmFileListModel.h"
#include "ui/qmListFilter.h"

#include <QApplication>
#include <QTreeView>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <string>

namespace {

using namespace lc;

constexpr int kRows = 100000;
// As many results as one tick of the list applies at most.
constexpr int kBurst = 20000;

// Paths as long as those of bench/run/window_memory.sh.
std::string PathOf(const char* folder, int i, const char* extension) {
    char name[80];
    std::snprintf(name, sizeof name, "/tmp/lc-window-memory-a1B2c3/%s/d%03d/f%06d.%s", folder,
                  i % 1000, i, extension);
    return name;
}

std::string SourceName(int i) {
    return PathOf("in", i, "rtf");
}

void PostResult(TqmFileListModel& rows, int i, int status) {
    TqmRowUpdate update;
    update.Generation = rows.Generation();
    update.Index = i;
    update.FileName = SourceName(i);
    update.Status = status;
    update.HasResult = true;
    // Every 50th fails, with a reason of its own; the others name their text.
    update.Message = status == 2
                         ? "Error in Line " + std::to_string(i % 97) + " of " + SourceName(i)
                         : PathOf("out", i, "txt");
    rows.Post(update);
}

// The rows of a run halfway done: all found, every other one converted.
struct TList {
    TList() : Filter(Rows) {
        View.setModel(&Filter);
        View.setRootIsDecorated(false);
        View.setUniformRowHeights(true);
        View.setSortingEnabled(true);
        View.resize(800, 600);
        View.sortByColumn(-1, Qt::AscendingOrder);
        for (int i = 0; i < kRows; ++i) {
            if (i % 2 == 0) {
                PostResult(Rows, i, i % 50 == 0 ? 2 : 1);
                continue;
            }
            TqmRowUpdate update;
            update.Generation = Rows.Generation();
            update.Index = i;
            update.FileName = SourceName(i);
            Rows.Post(update);
        }
        Rows.Flush();
        QApplication::processEvents();
    }
    TqmFileListModel Rows;
    TqmListFilter Filter;
    QTreeView View;
};

// A click on the header of column 0 (status), 1 (file name) or 2 (result).
void BM_SortByColumn(benchmark::State& state) {
    TList list;
    const int column = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        list.View.sortByColumn(-1, Qt::AscendingOrder);
        QApplication::processEvents();
        state.ResumeTiming();
        list.View.sortByColumn(column, Qt::AscendingOrder);
        QApplication::processEvents();
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_SortByColumn)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// One tick's burst of results for rows waiting so far, the list sorted by column 0, 1 or 2
// (-1: unsorted).
void BM_ResultsTick(benchmark::State& state) {
    TList list;
    list.View.sortByColumn(static_cast<int>(state.range(0)), Qt::AscendingOrder);
    QApplication::processEvents();
    int next = 1;
    for (auto _ : state) {
        state.PauseTiming();
        if (next + 2 * kBurst > kRows)
            next = 1;
        for (int i = 0; i < kBurst; ++i)
            PostResult(list.Rows, next + 2 * i, 1);
        next += 2 * kBurst;
        state.ResumeTiming();
        list.Rows.Flush();
        QApplication::processEvents();
    }
    state.SetItemsProcessed(state.iterations() * kBurst);
}
BENCHMARK(BM_ResultsTick)->Arg(-1)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
