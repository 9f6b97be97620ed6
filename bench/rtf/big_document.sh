#!/usr/bin/env bash
# Times lumetra-convert on one large Word-like document (default 200 MB) as a whole process,
# its text to /dev/null in the default LF form: wall and CPU time, peak memory, MB/s.
# usage: big_document.sh BUILD_DIR [SIZE_MB] [RUNS]
# LC_BENCH_VS=PROGRAM pairs it, run by run, against another lumetra-convert (an older build).
# The reader's CPU time alone, steadier on a busy machine:
#   LC_BENCH_DOCUMENT=DOC BUILD_DIR/bench/rtf/rtf_bench --benchmark_filter=Document
set -euo pipefail
build=${1:?usage: big_document.sh BUILD_DIR [SIZE_MB] [RUNS]}
size=${2:-200}
runs=${3:-5}
here="$(cd "$(dirname "$0")" && pwd)"
doc="${TMPDIR:-/tmp}/lumetra-word-like-$size.rtf"
[ -s "$doc" ] || python3 "$here/make_word_like.py" "$size" "$doc"
program="$build/src/cli/lumetra-convert"
"$program" -c "$doc" >/dev/null
bytes=$(stat -c %s "$doc")
args=(-n "$runs" --timeout 1200)
if [ -n "${LC_BENCH_VS:-}" ]; then
  args+=(--vs "sh -c 'exec $LC_BENCH_VS -c $doc >/dev/null'")
fi
report=$(farm-bench "${args[@]}" -- sh -c "exec $program -c $doc >/dev/null")
echo "$report"
wall=$(echo "$report" | awk '/^A wall s/ {print $5; exit}')
[ -n "$wall" ] && awk -v b="$bytes" -v w="$wall" 'BEGIN {printf "%.0f MB in %.3f s (median wall): %.0f MB/s\n", b/1048576, w, b/1048576/w}'
