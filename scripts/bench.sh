#!/usr/bin/env bash
# Builds an optimised tree and runs every benchmark: the file filter, the batch engine, the RTF
# reader per document kind, and the whole corpus against unrtf. Figures only; nothing asserts.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
bash scripts/setup.sh
cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DLC_BUILD_BENCH=ON \
  -DLC_BUILD_TESTS=OFF -DLC_BUILD_GUI=OFF >/dev/null
cmake --build build/bench -j "${LC_JOBS:-$(nproc)}" --target match_bench batch_bench rtf_bench rtf2text

for b in match batch rtf; do
  echo "== ${b}_bench"
  "build/bench/bench/$b/${b}_bench" --benchmark_repetitions=3 --benchmark_report_aggregates_only=true
done
echo "== the public corpus, one process per file, against unrtf"
bash bench/rtf/corpus_vs_unrtf.sh "$root/build/bench"
