#!/usr/bin/env bash
# Converts the RTF files a list names with lumetra-convert in slices that GNU parallel hands
# out: to this machine's processors, or with parallel's -S/--sshlogin (and --slf) to other
# machines that see ROOT and OUTPUT at the same paths (a shared file system) and have
# lumetra-convert on their PATH.
#
#   parallel-convert.sh ROOT LIST OUTPUT [PARALLEL-OPTION...]
#
# LIST holds one path a line relative to ROOT (`cd ROOT && find . -name '*.rtf' > LIST`).
# With --parents (where lumetra-convert has it) each text lands at the source's path below
# OUTPUT, as one `lumetra-convert -r -o OUTPUT ROOT` run would place it; without, all texts
# go into OUTPUT itself, so names must differ. Each slice is one lumetra-convert with
# --update: a slice that failed is counted in parallel's exit status (its failures on
# standard error), and running the same command again converts only what failed, since every
# text newer than its source is kept. LUMETRA_CONVERT names another lumetra-convert,
# LUMETRA_SLICES the slices per job slot (default 4), LUMETRA_OPTIONS adds options to it.
set -euo pipefail
if [ "$#" -lt 3 ]; then
  sed -n '2,/^set /{/^set /d;s/^# \{0,1\}//;p}' "$0" >&2
  exit 2
fi
root="$(realpath "$1")"
list="$(realpath "$2")"
mkdir -p "$3"
output="$(realpath "$3")"
shift 3
convert="${LUMETRA_CONVERT:-lumetra-convert}"
place=()
# The whole help is read before it is searched: grep -q would stop at the first match and,
# under pipefail, the help cut short by it would read as a program without the option.
if [[ "$("$convert" --help)" == *--parents* ]]; then
  place=(--parents)
fi
# Word splitting of LUMETRA_OPTIONS is meant: it holds options, as CFLAGS does.
# shellcheck disable=SC2206
extra=(${LUMETRA_OPTIONS:-})
# --pipe-part cuts the list at line ends into blocks, each fed to one command's standard input;
# --wd runs it in ROOT on every machine, so that the relative paths of the list hold there.
exec parallel --pipe-part -a "$list" --block "-${LUMETRA_SLICES:-4}" --wd "$root" "$@" \
  "$convert" --update "${place[@]}" "${extra[@]}" -o "$output" --files-from=-
