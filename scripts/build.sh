#!/usr/bin/env bash
# Configures and builds one preset (default, asan, tsan, clang, fuzz):
# scripts/build.sh [preset] [target...]; LC_WERROR=ON makes any warning fail the build.
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-default}"
shift || true
cmake --preset "$preset" -DLC_WERROR="${LC_WERROR:-OFF}" >/dev/null
jobs="${LC_JOBS:-$(nproc)}"
if [ "$#" -gt 0 ]; then
  cmake --build "build/$preset" -j "$jobs" --target "$@"
else
  cmake --build "build/$preset" -j "$jobs"
fi
