#!/usr/bin/env bash
# A console run with DeleteSource=True against the same run without it and against that plain
# run followed by `sync -f` of its texts (the floor: a source may go only once its text is on
# the disk): small RTF files in 200 folders, a fresh copy of the tree for every run, the three
# interleaved, wall time and peak RSS.
# usage: bench/run/delete_run.sh [BUILD_DIR] [FILES] [REPETITIONS] [THREADS]
# Everything goes in a fresh folder under $TMPDIR (default /tmp), which picks the file system
# judged: TMPDIR=/mnt/ext4 bash bench/run/delete_run.sh build/release
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-"$root/build/default"}
files=${2:-20000}
reps=${3:-3}
threads=${4:-2}
program="$build/lumetra-converter"
[ -x "$program" ] || { echo "build lumetra-converter first ($program)" >&2; exit 2; }
[ -x /usr/bin/time ] || { echo "/usr/bin/time is missing (scripts/setup.sh installs it)" >&2; exit 2; }

work=$(mktemp -d "${TMPDIR:-/tmp}/lc-delete-run-XXXXXX")
trap 'rm -rf "$work"' EXIT
tree="$work/tree"
python3 "$root/bench/run/make_tree.py" "$tree" "$files" 200
echo "tree: $files files in $(find "$tree" -mindepth 1 -type d | wc -l) folders"

# Runs one console run on a fresh copy of the tree and prints "wall_s peak_rss_kb"; with a
# second argument "sync", the wall time includes a `sync -f` of the texts after the run.
measure() {
    local delete=$1 then=${2:-}
    rm -rf "$work/in" "$work/out"
    cp -r "$tree" "$work/in"
    sync
    local start
    start=$(date +%s.%N)
    /usr/bin/time -f "%e %M" -o "$work/time" "$program" \
        "-P:Source=$work/in/*.rtf;Subdir=True;Target=$work/out/;PureConsole=True;ThreadsCount=$threads;DeleteSource=$delete" \
        >/dev/null
    if [ "$then" = sync ]; then
        sync -f "$work/out"
        awk -v s="$start" -v e="$(date +%s.%N)" '{ printf "%.2f %s\n", e - s, $2 }' \
            "$work/time" >"$work/time.sync"
        mv "$work/time.sync" "$work/time"
    fi
    local made left
    made=$(find "$work/out" -type f -name '*.txt' | wc -l)
    left=$(find "$work/in" -type f -name '*.rtf' | wc -l)
    [ "$made" -eq "$files" ] || { echo "run made $made texts of $files" >&2; exit 1; }
    if [ "$delete" = True ] && [ "$left" -ne 0 ]; then
        echo "run with DeleteSource kept $left sources" >&2
        exit 1
    fi
    cat "$work/time"
}

results="$work/results"
: >"$results"
for ((r = 1; r <= reps; r++)); do
    read -r plain_wall plain_rss <<<"$(measure False)"
    read -r del_wall del_rss <<<"$(measure True)"
    read -r sync_wall _ <<<"$(measure False sync)"
    echo "$r $plain_wall $plain_rss $del_wall $del_rss $sync_wall" >>"$results"
    printf 'run %d: plain %6.2f s %7d KB | DeleteSource %6.2f s %7d KB | plain + sync -f %6.2f s | ratio %.2f, to plain + sync -f %.2f\n' \
        "$r" "$plain_wall" "$plain_rss" "$del_wall" "$del_rss" "$sync_wall" \
        "$(awk "BEGIN { print $del_wall / $plain_wall }")" "$(awk "BEGIN { print $del_wall / $sync_wall }")"
done
awk '{ pw[NR] = $2; dw[NR] = $4; sw[NR] = $6 }
function med(a, n,   i, j, t) {
    for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (a[j] < a[i]) { t = a[i]; a[i] = a[j]; a[j] = t }
    return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
}
END {
    n = NR; mp = med(pw, n); md = med(dw, n); ms = med(sw, n)
    printf "median of %d (%s threads): plain %.2f s | DeleteSource %.2f s | plain + sync -f %.2f s | ratio of medians %.2f, to plain + sync -f %.2f\n",
        n, threads, mp, md, ms, md / mp, md / ms
}' threads="$threads" "$results"
