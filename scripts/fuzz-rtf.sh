#!/bin/sh
# Builds the fuzz preset and runs the RTF reader's fuzzer for SECONDS (default 60).
# New inputs that raise coverage go to a scratch folder; crashes are saved as
# fuzz/rtf/crash-* — move each into fuzz/rtf/corpus/ once fixed.
set -eu
seconds=${1:-60}
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build/fuzz"
cmake --preset fuzz -S "$root" -DLC_WERROR="${LC_WERROR:-OFF}" >/dev/null
cmake --build "$build" --target rtf_fuzz -j2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd "$root/fuzz/rtf"
"$build/fuzz/rtf/rtf_fuzz" -max_total_time="$seconds" -max_len=65536 -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 "$scratch" "$root/fuzz/rtf/corpus"
