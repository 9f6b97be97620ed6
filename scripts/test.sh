#!/usr/bin/env bash
# Sets up, builds and runs every test: the normal build, the engine under ThreadSanitizer,
# everything under AddressSanitizer + UndefinedBehaviorSanitizer, and short fuzzing runs.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
bash scripts/setup.sh

export QT_QPA_PLATFORM=offscreen
export CTEST_OUTPUT_ON_FAILURE=1
jobs="${LC_JOBS:-$(nproc)}"

echo "== normal build and tests"
bash scripts/build.sh default
ctest --test-dir build/default -j "$jobs" --timeout 600

echo "== ThreadSanitizer: the threaded engine"
bash scripts/build.sh tsan
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" \
  ctest --test-dir build/tsan -L engine -j "$jobs" --timeout 900

echo "== AddressSanitizer + UndefinedBehaviorSanitizer"
bash scripts/build.sh asan
ASAN_OPTIONS="detect_leaks=1" UBSAN_OPTIONS="print_stacktrace=1" \
  ctest --test-dir build/asan -j "$jobs" --timeout 900

echo "== fuzzing (short, fixed time)"
for f in scripts/fuzz-*.sh; do
  [ -e "$f" ] && bash "$f" "${LC_FUZZ_SECONDS:-60}"
done
echo "all tests passed"
