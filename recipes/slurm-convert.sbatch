#!/usr/bin/env bash
# Converts the RTF files a list names with lumetra-convert as a Slurm array job: task K of N
# takes the K-th of N slices of the list, cut at line ends.
#
#   sbatch --array=0-N-1 slurm-convert.sbatch ROOT LIST OUTPUT
#
# LIST holds one path a line relative to ROOT (`cd ROOT && find . -name '*.rtf' > LIST`);
# every node must see ROOT, LIST and OUTPUT at the same paths. With --parents (where
# lumetra-convert has it) each text lands at the source's path below OUTPUT, as one
# `lumetra-convert -r -o OUTPUT ROOT` would place it; without, all texts go into OUTPUT
# itself, so names must differ. Each task runs lumetra-convert with --update and with as many
# threads as it has processors (--cpus-per-task): `sbatch --wait` ends with a non-zero status
# when a task failed (its failures are in its output file), and submitting the same job again
# converts only what failed, since every text newer than its source is kept.
# LUMETRA_CONVERT names another lumetra-convert, LUMETRA_OPTIONS adds options to it.
#SBATCH --job-name=lumetra-convert
#SBATCH --array=0-7
#SBATCH --cpus-per-task=1
set -euo pipefail
if [ "$#" -ne 3 ] || [ -z "${SLURM_ARRAY_TASK_ID:-}" ]; then
  echo "usage: sbatch --array=0-N-1 $(basename "$0") ROOT LIST OUTPUT" >&2
  exit 2
fi
root="$1" list="$(realpath "$2")" output="$(realpath -m "$3")"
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
slice=$((SLURM_ARRAY_TASK_ID - SLURM_ARRAY_TASK_MIN + 1))
cd "$root"
split -n "l/$slice/$SLURM_ARRAY_TASK_COUNT" "$list" |
  "$convert" --update "${place[@]}" "${extra[@]}" -j "${SLURM_CPUS_PER_TASK:-1}" \
    -o "$output" --files-from=-
