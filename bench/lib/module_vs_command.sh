#!/usr/bin/env bash
# Times the Python module against lumetra-convert as whole processes, each writing UTF-8 texts
# to files: the public corpus on one thread and on all processors, and one large Word-like
# document (default 200 MB). Prints each case's median wall seconds and peak memory (GNU time)
# over RUNS runs, and the module's ratio to the command: whole processes, and net of each
# side's start (time, and memory beyond each process's idle start).
# usage: module_vs_command.sh BUILD_DIR [SIZE_MB] [RUNS]
# The module is installed with pip from BUILD_DIR's library into BUILD_DIR/bench-venv.
set -euo pipefail
build="$(realpath "${1:?usage: module_vs_command.sh BUILD_DIR [SIZE_MB] [RUNS]}")"
size="${2:-200}"
runs="${3:-5}"
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
venv="$build/bench-venv"
rm -rf "$venv" "$root/python/build"
/usr/bin/python3 -m venv --system-site-packages "$venv"
LUMETRA_BUILD_DIR="$build" "$venv/bin/pip" install --no-build-isolation --no-index --quiet \
  --disable-pip-version-check "$root/python"
python="$venv/bin/python"
command="$build/src/cli/lumetra-convert"
corpus="${LC_SHARED_DIR:-$root/../shared}/corpus/public"
[ -d "$corpus" ] || corpus=/work/shared/corpus/public
doc="${TMPDIR:-/tmp}/lumetra-word-like-$size.rtf"
[ -s "$doc" ] || python3 "$root/bench/rtf/make_word_like.py" "$size" "$doc"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mapfile -t sources < <(find "$corpus" -type f -iname '*.rtf' | sort)
threads="$(nproc)"

# measure NAME COMMAND...: RUNS runs into a fresh output folder each; "wall peak_kb" medians.
measure() {
  local name="$1" i
  shift
  : > "$work/$name.times"
  for ((i = 0; i <= runs; i++)); do
    rm -rf "$work/out" && mkdir "$work/out"
    # Wall time from the shell's microsecond clock (GNU time's is in hundredths), peak memory
    # from GNU time.
    local start="$EPOCHREALTIME"
    /usr/bin/time -o "$work/one" -f '%M' "$@" > /dev/null
    local end="$EPOCHREALTIME"
    # The first run warms the caches and is not counted.
    [ "$i" -eq 0 ] || echo "$(awk -v a="$start" -v b="$end" 'BEGIN {printf "%.4f", b - a}') $(cat "$work/one")" >> "$work/$name.times"
  done
  local wall peak
  wall="$(cut -d' ' -f1 "$work/$name.times" | sort -g | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}')"
  peak="$(cut -d' ' -f2 "$work/$name.times" | sort -g | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}')"
  echo "$wall $peak"
}

# What starting the command costs before it converts anything. The module's start is measured
# per case (the same run with no source), since what a case imports differs. The net figures
# take these away, so that they compare the conversions themselves: time, and memory beyond
# each process's idle start (the interpreter alone is several times the command's whole size).
read -r cw cm <<<"$(measure command-start "$command" --version)"

# compare CASE COUNT MODULE-COMMAND -- LUMETRA-CONVERT-COMMAND, the module's command ending in
# its COUNT sources.
compare() {
  local case="$1" count="$2" a=() b=()
  shift 2
  while [ "$1" != "--" ]; do a+=("$1"); shift; done
  shift
  b=("$@")
  read -r pw pm <<<"$(measure module-start "${a[@]:0:${#a[@]}-count}")"
  read -r aw am <<<"$(measure module "${a[@]}")"
  read -r bw bm <<<"$(measure command "${b[@]}")"
  awk -v c="$case" -v aw="$aw" -v am="$am" -v bw="$bw" -v bm="$bm" \
    -v pw="$pw" -v pm="$pm" -v cw="$cw" -v cm="$cm" 'BEGIN {
    nt = (bw - cw > 0) ? (aw - pw) / (bw - cw) : 0
    nm = (bm - cm > 0) ? (am - pm) / (bm - cm) : 0
    printf "%-34s module %7.4f s %8d KB   command %7.4f s %8d KB   ratio time %.2f memory %.2f\n", \
      c, aw, am, bw, bm, aw / bw, am / bm
    printf "%-34s net of start (module %.4f s %d KB): time %.2f, memory +%d KB vs +%d KB = %.2f\n", \
      "", pw, pm, nt, am - pm, bm - cm, nm }'
}

echo "median of $runs runs after one warm-up, $(nproc) processors"
echo "start alone: lumetra-convert --version $cw s $cm KB; the module's per case below"
compare "corpus (${#sources[@]} files), 1 thread" "${#sources[@]}" \
  "$python" "$here/module_run.py" convert "$work/out" "${sources[@]}" -- \
  "$command" -q -j 1 --encoding=utf-8 -o "$work/out" "${sources[@]}"
compare "corpus, $threads Python threads" "${#sources[@]}" \
  "$python" "$here/module_run.py" threads "$threads" "$work/out" "${sources[@]}" -- \
  "$command" -q -j "$threads" --encoding=utf-8 -o "$work/out" "${sources[@]}"
# What Python's thread pool costs by itself, handing the same sources out to as many threads
# with nothing converted: the part of the case above the module cannot take away.
read -r ow _ <<<"$(measure pool "$python" "$here/module_run.py" pool "$threads" "$work/out" "${sources[@]}")"
read -r iw _ <<<"$(measure pool-start "$python" "$here/module_run.py" pool "$threads" "$work/out")"
awk -v o="$ow" -v i="$iw" 'BEGIN {
  printf "%-34s of which the thread pool alone (nothing converted): %.4f s\n", "", o - i }'
compare "corpus, convert_many $threads threads" "${#sources[@]}" \
  "$python" "$here/module_run.py" many "$threads" "$work/out" "${sources[@]}" -- \
  "$command" -q -j "$threads" --encoding=utf-8 -o "$work/out" "${sources[@]}"
compare "$size MB document to a file" 1 \
  "$python" "$here/module_run.py" convert "$work/out" "$doc" -- \
  "$command" -q --encoding=utf-8 -o "$work/out" "$doc"
compare "$size MB document, text in memory" 1 \
  "$python" "$here/module_run.py" text "$doc" -- \
  "$command" -q -c --encoding=utf-8 "$doc"
