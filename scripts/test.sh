#!/usr/bin/env bash
# Sets up, builds and runs every test: the format check, the normal build, the installation and
# the package made from it, the whole tree built by clang with its tests and clang-tidy's
# checks, the engine under ThreadSanitizer, everything under AddressSanitizer +
# UndefinedBehaviorSanitizer, the Windows build with its tests under Wine, and short fuzzing
# runs. Every build fails on a warning.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
bash scripts/setup.sh
bash scripts/check-platform-calls.sh
bash scripts/check-format.sh
# No file of the window includes one that includes it back, so each is read and changed alone.
python3 scripts/check-include-cycles.py src/ui

export QT_QPA_PLATFORM=offscreen
export CTEST_OUTPUT_ON_FAILURE=1
jobs="${LC_JOBS:-$(nproc)}"
export LC_WERROR=ON

echo "== normal build and tests"
bash scripts/build.sh default
ctest --test-dir build/default -j "$jobs" --timeout 600

echo "== the converter from code: the Python module and the recipes for more than one machine"
bash scripts/test-library.sh build/default

echo "== installation, desktop entry, manual pages and the Debian package"
bash scripts/check-package.sh build/default

echo "== clang: the whole tree and its tests, and clang-tidy over src/"
bash scripts/build.sh clang
ctest --test-dir build/clang -j "$jobs" --timeout 600
bash scripts/check-tidy.sh build/clang

echo "== ThreadSanitizer: the threaded engine"
bash scripts/build.sh tsan
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" \
  ctest --test-dir build/tsan -L engine -j "$jobs" --timeout 900

echo "== AddressSanitizer + UndefinedBehaviorSanitizer"
bash scripts/build.sh asan
ASAN_OPTIONS="detect_leaks=1" UBSAN_OPTIONS="print_stacktrace=1" \
  ctest --test-dir build/asan -j "$jobs" --timeout 900

echo "== the Windows build (MinGW-w64), its tests under Wine"
bash scripts/build.sh windows
# One Wine server for the prefix (the one the tool chain file names) all through the tests,
# its streams going nowhere: otherwise the first test to start Wine starts the server, which
# holds that test's output open, and CTest waits for it, until the last Wine process ends.
wine_env=(env WINEDEBUG=-all WINEPREFIX="$root/build/wine-prefix")
# The server needs the prefix's folder; on a fresh clone wineboot fills it in below.
mkdir -p "$root/build/wine-prefix"
"${wine_env[@]}" wineserver -p </dev/null >/dev/null 2>&1
trap '"${wine_env[@]}" wineserver -k 2>/dev/null || true' EXIT
# Wine makes its prefix on its first start; make it once here, so that tests started side by
# side do not race to make it.
"${wine_env[@]}" wineboot --init </dev/null >/dev/null 2>&1
windows_tests=0
ctest --test-dir build/windows -j "$jobs" --timeout 600 || windows_tests=$?
# The installer's check waits for the server to end, as after each Wine program of its own.
"${wine_env[@]}" wineserver -k 2>/dev/null || true
trap - EXIT
[ "$windows_tests" = 0 ] || exit "$windows_tests"
# The download: the zip and the installer, installed, run and uninstalled under Wine.
cmake --build build/windows --target package
bash scripts/check-windows-installer.sh build/windows build/default

echo "== fuzzing (short, fixed time)"
for f in scripts/fuzz-*.sh; do
  [ -e "$f" ] || continue
  log="build/$(basename "$f" .sh).log"
  # The fuzzer reports every new input; keep that in a log and show its end only on failure.
  if ! bash "$f" "${LC_FUZZ_SECONDS:-60}" >"$log" 2>&1; then
    tail -n 60 "$log"
    echo "$f failed; the whole output is in $log" >&2
    exit 1
  fi
  grep -E '^(stat::number_of_executed_units|Done )' "$log" | sed "s|^|$(basename "$f" .sh): |" || true
done
echo "all tests passed"
