#!/usr/bin/env bash
# A whole console run against `cp -r` of the same tree: small RTF files in 1,000 folders, each
# converted into a fresh target, wall time and peak RSS of both, interleaved in one run; and
# against the parallel floor: `nproc` copies at a time, one `cp -r` process per folder.
# usage: bench/run/whole_run.sh [BUILD_DIR] [FILES] [REPETITIONS] [THREADS]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-"$root/build/default"}
files=${2:-100000}
reps=${3:-3}
threads=${4:-2}
program="$build/lumetra-converter"
[ -x "$program" ] || { echo "build lumetra-converter first ($program)" >&2; exit 2; }
[ -x /usr/bin/time ] || { echo "/usr/bin/time is missing (scripts/setup.sh installs it)" >&2; exit 2; }

work=$(mktemp -d "${TMPDIR:-/tmp}/lc-whole-run-XXXXXX")
trap 'rm -rf "$work"' EXIT
src="$work/in"
python3 "$root/bench/run/make_tree.py" "$src" "$files" 1000
echo "tree: $files files in $(find "$src" -mindepth 1 -type d | wc -l) folders," \
  "$(du -sk "$src" | cut -f1) KB on disk ($src)"
# Both read a tree in the page cache; a first untimed copy warms it.
cp -r "$src" "$work/warm" && rm -rf "$work/warm"

# Runs the command with a fresh target and prints "wall_s peak_rss_kb".
measure() {
    local out=$1
    shift
    rm -rf "$out"
    /usr/bin/time -f "%e %M" -o "$work/time" "$@" >/dev/null
    cat "$work/time"
}

console_ok() {
    local made
    made=$(find "$work/out" -type f -name '*.txt' | wc -l)
    [ "$made" -eq "$files" ] || { echo "console run made $made texts of $files" >&2; exit 1; }
}

# One cp -r per folder, as many at once as there are processors.
parallel_copy() {
    mkdir "$work/copy"
    (cd "$src" && ls | xargs -P "$(nproc)" -I{} cp -r {} "$work/copy/{}")
}

results="$work/results"
: >"$results"
for ((r = 1; r <= reps; r++)); do
    cp_fig=$(measure "$work/copy" cp -r "$src" "$work/copy")
    read -r cp_wall cp_rss <<<"$cp_fig"
    rm -rf "$work/copy"
    start=$(date +%s.%N)
    parallel_copy
    par_wall=$(awk "BEGIN { printf \"%.2f\", $(date +%s.%N) - $start }")
    rm -rf "$work/copy"
    lc_fig=$(measure "$work/out" "$program" \
        "-P:Source=$src/*.rtf;Subdir=True;Target=$work/out/;PureConsole=True;ThreadsCount=$threads")
    read -r lc_wall lc_rss <<<"$lc_fig"
    console_ok
    rm -rf "$work/out"
    echo "$r $cp_wall $cp_rss $lc_wall $lc_rss $par_wall" >>"$results"
    printf 'run %d: cp -r %6.2f s %7d KB | %d parallel cp -r %6.2f s | console %6.2f s %7d KB | ratio %.2f, to the parallel copy %.2f\n' \
        "$r" "$cp_wall" "$cp_rss" "$(nproc)" "$par_wall" "$lc_wall" "$lc_rss" \
        "$(awk "BEGIN { print $lc_wall / $cp_wall }")" "$(awk "BEGIN { print $lc_wall / $par_wall }")"
done
# Medians over the repetitions.
awk '{ cw[NR] = $2; cr[NR] = $3; lw[NR] = $4; lr[NR] = $5; pw[NR] = $6 }
function med(a, n,   i, j, t) {
    for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (a[j] < a[i]) { t = a[i]; a[i] = a[j]; a[j] = t }
    return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
}
END {
    n = NR; mcw = med(cw, n); mlw = med(lw, n); mpw = med(pw, n)
    printf "median of %d: cp -r %.2f s %d KB | parallel cp -r %.2f s | console (%s threads) %.2f s %d KB | ratio of medians %.2f, to the parallel copy %.2f\n",
        n, mcw, med(cr, n), mpw, threads, mlw, med(lr, n), mlw / mcw, mlw / mpw
}' threads="$threads" "$results"
