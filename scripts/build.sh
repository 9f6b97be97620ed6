#!/usr/bin/env bash
# Configures and builds one preset (default, asan, tsan, fuzz): scripts/build.sh [preset] [target...]
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-default}"
shift || true
cmake --preset "$preset" >/dev/null
jobs="${LC_JOBS:-$(nproc)}"
if [ "$#" -gt 0 ]; then
  cmake --build "build/$preset" -j "$jobs" --target "$@"
else
  cmake --build "build/$preset" -j "$jobs"
fi
