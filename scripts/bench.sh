#!/usr/bin/env bash
# Builds an optimised tree and runs every benchmark: the file filter, the batch engine, the RTF
# reader per document kind and on one 200 MB Word-like document, the whole corpus against
# unrtf, start-up (one small document per process) against unrtf, and whole console runs of
# small files in 1,000 folders against `cp -r`
# (LC_BENCH_RUN_FILES lists the tree sizes, e.g. "2000" for a quick run) and against one cp -r
# per folder in parallel, peak memory and time per file of lumetra-convert and the console run
# at 10,000 and a million files (LC_BENCH_MILLION_FILES) on a tmpfs, a run deleting its
# sources against the same run without (LC_BENCH_DELETE_FILES files), and the hot folder
# (lumetra-convert --watch: a burst of 10,000 documents moved in, a trickle of 100, idle cost),
# the window's file list of 100,000 rows (a click on a column header, a tick of results while
# sorted), the window's peak memory in an unattended run of 100,000 files, and the Python
# module against lumetra-convert (the corpus, one 200 MB document).
# Figures only; nothing asserts.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
bash scripts/setup.sh
cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DLC_BUILD_BENCH=ON \
  -DLC_BUILD_TESTS=OFF -DLC_BUILD_GUI=ON >/dev/null
# The window module is built too: start-up is measured with the program as it ships.
cmake --build build/bench -j "${LC_JOBS:-$(nproc)}" --target match_bench batch_bench rtf_bench \
  rtf2text lumetra-converter lumetra-convert ui_bench

for b in match batch rtf ui; do
  echo "== ${b}_bench"
  "build/bench/bench/$b/${b}_bench" --benchmark_repetitions=3 --benchmark_report_aggregates_only=true
done
echo "== one 200 MB Word-like document, lumetra-convert to /dev/null"
bash bench/rtf/big_document.sh "$root/build/bench" 200 5
echo "== the public corpus, one process per file, against unrtf"
bash bench/rtf/corpus_vs_unrtf.sh "$root/build/bench"
echo "== start-up: one small document per process, against unrtf"
python3 bench/startup/startup_bench.py "$root/build/bench" "$root/samples/letter.rtf" 50
for files in ${LC_BENCH_RUN_FILES:-100000 20000}; do
  echo "== a whole console run of $files small files against cp -r and one cp -r per folder in parallel, $(nproc) threads"
  bash bench/run/whole_run.sh "$root/build/bench" "$files" 3 "$(nproc)"
  echo "== the same, 1 thread"
  bash bench/run/whole_run.sh "$root/build/bench" "$files" 3 1
done
echo "== peak memory and time per file at 10,000 and ${LC_BENCH_MILLION_FILES:-1000000} files, on a tmpfs"
bash bench/run/million_run.sh "$root/build/bench" "${LC_BENCH_MILLION_FILES:-1000000}"
echo "== a console run deleting its sources against the same run keeping them: 20,000 small files in 200 folders, 2 threads"
bash bench/run/delete_run.sh "$root/build/bench" "${LC_BENCH_DELETE_FILES:-20000}" 3 2
echo "== the hot folder: 10,000 documents moved in at once, 100 one every 10 ms, 10 s idle"
python3 bench/watch/watch_bench.py build/bench/src/cli/lumetra-convert 10000 2
echo "== the window: an unattended run of 100,000 small files in 1,000 folders, 2 threads, peak RSS"
bash bench/run/window_memory.sh "$root/build/bench" 100000 3 2
echo "== the Python module against lumetra-convert: the corpus and one 200 MB document"
cmake --build build/bench --target lumetra lumetra-convert >/dev/null
bash bench/lib/module_vs_command.sh "$root/build/bench" 200 5
