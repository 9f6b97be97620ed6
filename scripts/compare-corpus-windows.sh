#!/usr/bin/env bash
# The reader built for Linux and for Windows (run under Wine) must give byte-identical texts
# for every document of the public corpus: compares their digests, naming each document that
# differs. scripts/compare-corpus-windows.sh <linux rtf_digest> <windows rtf_digest.exe>
# <corpus folder> <emulator...>. Exit 77 (skipped) when the Linux build or the corpus is missing.
set -euo pipefail
linux="$1" windows="$2" corpus="$3"
shift 3
if [ ! -x "$linux" ] || [ ! -d "$corpus" ]; then
  echo "compare-corpus-windows: no Linux reader at $linux or no corpus at $corpus" >&2
  exit 77
fi
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
cd "$corpus"
# Relative names: the same on both sides, and no Unix path for the Windows program to map.
find . -name '*.rtf' | sort | sed 's|^\./||' >"$out/list"
xargs -d '\n' "$linux" <"$out/list" >"$out/linux"
xargs -d '\n' "$@" "$windows" <"$out/list" | tr -d '\r' >"$out/windows"
count=$(wc -l <"$out/list")
if ! diff "$out/linux" "$out/windows" >"$out/diff"; then
  echo "compare-corpus-windows: texts differ between the Linux and the Windows reader:" >&2
  grep '^[<>]' "$out/diff" | head -n 40 >&2
  exit 1
fi
echo "compare-corpus-windows: $count documents, the same texts from both builds"
