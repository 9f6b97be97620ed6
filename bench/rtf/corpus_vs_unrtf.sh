#!/bin/sh
# Whole-process time for converting the public corpus: our reader (rtf2text) and lumetra-convert
# against `unrtf --text`, one process per file for each, plus both of ours on the whole folder.
# usage: bench/rtf/corpus_vs_unrtf.sh [BUILD_DIR] [CORPUS_DIR]
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-"$root/build/default"}
corpus=${2:-"${LC_SHARED_DIR:-$root/../shared}/corpus/public"}
driver="$build/bench/rtf/rtf2text"
[ -x "$driver" ] || { echo "build rtf2text first (ninja -C $build rtf2text)" >&2; exit 2; }
command -v unrtf >/dev/null || { echo "unrtf is not installed (apt-get install unrtf)" >&2; exit 2; }

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
list="$out/files"
find "$corpus" -type f -iname '*.rtf' | sort > "$list"
count=$(wc -l < "$list")
bytes=$(xargs -d '\n' cat < "$list" | wc -c)
echo "corpus: $count files, $bytes bytes ($corpus)"

# Prints the wall time of running the command over each file in turn.
time_each() {
    start=$(date +%s.%N)
    i=0
    while IFS= read -r f; do
        i=$((i + 1))
        "$@" "$f" "$out/$i.txt" 2>/dev/null || true
    done < "$list"
    end=$(date +%s.%N)
    awk "BEGIN { print $end - $start }"
}

ours() { "$driver" "$1" "$2"; }
# unrtf writes the pictures it meets into the working folder: keep them in the scratch folder.
theirs() { (cd "$out" && unrtf --text "$1") > "$2"; }

t_ours=$(time_each ours)
t_unrtf=$(time_each theirs)
start=$(date +%s.%N)
"$driver" -r "$corpus" "$out/all" 2>/dev/null || true
t_all=$(awk "BEGIN { print $(date +%s.%N) - $start }")

# The command for scripts, as a script would call it per file, and on the whole folder.
convert="$build/src/cli/lumetra-convert"
if [ -x "$convert" ]; then
    cli() { "$convert" -q -c "$1" > "$2"; }
    t_cli=$(time_each cli)
    start=$(date +%s.%N)
    "$convert" -q -r -o "$out/cli" "$corpus" 2>/dev/null || true
    t_cli_all=$(awk "BEGIN { print $(date +%s.%N) - $start }")
fi

printf 'rtf2text, one process per file : %6.2f s\n' "$t_ours"
printf 'unrtf --text, one per file      : %6.2f s\n' "$t_unrtf"
printf 'rtf2text, whole folder at once  : %6.2f s\n' "$t_all"
if [ -x "$convert" ]; then
    printf 'lumetra-convert -c, one per file: %6.2f s\n' "$t_cli"
    printf 'lumetra-convert -r, whole folder: %6.2f s\n' "$t_cli_all"
fi
