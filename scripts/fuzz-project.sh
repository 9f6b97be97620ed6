#!/usr/bin/env bash
# Fuzzes the option text and command-line parsing for SECONDS seconds: scripts/fuzz-project.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
if ! [[ "$seconds" =~ ^[0-9]+$ ]] || [ "$seconds" -eq 0 ]; then
  echo "usage: $0 SECONDS (a whole number above 0)" >&2
  exit 2
fi
cmake --preset fuzz -DLC_WERROR="${LC_WERROR:-OFF}" >/dev/null
cmake --build build/fuzz -j "${LC_JOBS:-2}" --target options_fuzz
# New inputs go to the first folder; the checked-in seeds stay untouched.
found=build/fuzz/corpus/options
mkdir -p "$found"
build/fuzz/fuzz/project/options_fuzz -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
  -print_final_stats=1 "$found" fuzz/project/corpus
