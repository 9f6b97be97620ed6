#!/usr/bin/env bash
# Memory and time per file of runs that show no list, as the tree grows: lumetra-convert and the
# console run over small RTF files in 1,000 folders, 10,000 files and then FILES (1,000,000 by
# default), on a tmpfs so that making and removing the trees does not dominate. Prints wall
# time, time per file and peak RSS of each; the goal is a peak RSS that does not grow with the
# number of files, and a time per file at FILES close to that at 10,000.
# usage: bench/run/million_run.sh [BUILD_DIR] [FILES] [THREADS]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-"$root/build/release"}
files=${2:-1000000}
threads=${3:-$(nproc)}
convert="$build/src/cli/lumetra-convert"
console="$build/lumetra-converter"
for p in "$convert" "$console"; do
    [ -x "$p" ] || { echo "build $p first" >&2; exit 2; }
done
[ -x /usr/bin/time ] || { echo "/usr/bin/time is missing (scripts/setup.sh installs it)" >&2; exit 2; }
# A tree of a million files and its texts take about 8 GB of a tmpfs (one page a file each).
tmpfs=${LC_BENCH_TMPFS:-/dev/shm}
work=$(mktemp -d "$tmpfs/lc-million-run-XXXXXX")
trap 'rm -rf "$work"' EXIT

# Runs the command with a fresh target and prints "<label> <files> wall_s us_per_file peak_kb".
measure() {
    local label=$1 count=$2 out=$3
    shift 3
    rm -rf "$out"
    /usr/bin/time -f "%e %M" -o "$work/time" "$@" >/dev/null 2>&1
    local made
    made=$(find "$out" -type f | wc -l)
    [ "$made" -eq "$count" ] || { echo "$label made $made texts of $count" >&2; exit 1; }
    read -r wall rss <"$work/time"
    printf '%-16s %8d files %7.2f s %6.1f us/file %7d KB peak\n' "$label" "$count" "$wall" \
        "$(awk "BEGIN { print $wall * 1000000 / $count }")" "$rss"
    rm -rf "$out"
}

for count in 10000 "$files"; do
    src="$work/in$count"
    python3 "$root/bench/run/make_tree.py" "$src" "$count" 1000
    measure lumetra-convert "$count" "$work/out" "$convert" -j "$threads" -r -o "$work/out" "$src"
    measure "console run" "$count" "$work/out" "$console" \
        "-P:Source=$src/*.rtf;Subdir=True;Target=$work/out/;PureConsole=True;ThreadsCount=$threads"
    rm -rf "$src"
done
