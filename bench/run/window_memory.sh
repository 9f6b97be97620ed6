#!/usr/bin/env bash
# The window's memory in a big run: an unattended window run (RunAndClose, offscreen) of small
# RTF files in 1,000 folders, each into a fresh target; wall time and peak RSS of each run, and
# their medians. The rows of the list live until the window closes, so the peak is the list full.
# usage: bench/run/window_memory.sh [BUILD_DIR] [FILES] [REPETITIONS] [THREADS]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-"$root/build/default"}
files=${2:-100000}
reps=${3:-3}
threads=${4:-2}
program="$build/lumetra-converter"
[ -x "$program" ] || { echo "build lumetra-converter first ($program)" >&2; exit 2; }
[ -f "$build/lumetra-converter-window.so" ] || { echo "build lumetra-converter-window first" >&2; exit 2; }
[ -x /usr/bin/time ] || { echo "/usr/bin/time is missing (scripts/setup.sh installs it)" >&2; exit 2; }

work=$(mktemp -d "${TMPDIR:-/tmp}/lc-window-memory-XXXXXX")
trap 'rm -rf "$work"' EXIT
python3 "$root/bench/run/make_tree.py" "$work/in" "$files" 1000
printf '%s\r\n' "RunAndClose=True" "Source=$work/in/*.rtf" "Subdir=True" "Target=$work/out/" \
    "ThreadsCount=$threads" >"$work/run.batch-korvane"
# A first untimed run warms the page cache and the program's side files.
QT_QPA_PLATFORM=offscreen "$program" "$work/run.batch-korvane" >/dev/null 2>&1

results="$work/results"
: >"$results"
for ((r = 1; r <= reps; r++)); do
    rm -rf "$work/out"
    QT_QPA_PLATFORM=offscreen /usr/bin/time -f "%e %M" -o "$work/time" \
        "$program" "$work/run.batch-korvane" >/dev/null 2>&1
    made=$(find "$work/out" -type f -name '*.txt' | wc -l)
    [ "$made" -eq "$files" ] || { echo "window run made $made texts of $files" >&2; exit 1; }
    read -r wall rss <"$work/time"
    echo "$wall $rss" >>"$results"
    printf 'run %d: window %6.2f s %7d KB\n' "$r" "$wall" "$rss"
done
awk '{ w[NR] = $1; m[NR] = $2 }
function med(a, n,   i, j, t) {
    for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (a[j] < a[i]) { t = a[i]; a[i] = a[j]; a[j] = t }
    return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
}
END { printf "median of %d: window (%s threads) %.2f s %d KB\n", NR, threads, med(w, NR), med(m, NR) }' \
    threads="$threads" "$results"
