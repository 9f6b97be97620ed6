#!/usr/bin/env bash
# lumetra-convert built for Linux and for Windows (run under Wine) must write byte-identical
# text files for the whole public corpus: each converts the corpus in one run (one Wine start,
# not one per document), then the two trees of texts are compared file by file, so that what
# the reader, the character sets, the line ends and the target naming make on Windows is what
# Linux makes. scripts/compare-texts-windows.sh <linux lumetra-convert> <lumetra-convert.exe>
# <corpus folder> <emulator...>. Exit 77 (skipped) when the Linux build or the corpus is missing.
set -euo pipefail
linux="$1" windows="$2" corpus="$3"
shift 3
if [ ! -x "$linux" ] || [ ! -d "$corpus" ]; then
  echo "compare-texts-windows: no Linux lumetra-convert at $linux or no corpus at $corpus" >&2
  exit 77
fi
box="$(mktemp -d)"
trap 'rm -rf "$box"' EXIT
# UTF-8 on both sides: the system code page differs between the two machines by nature, and
# its conversion has tests of its own.
common=(-r -q --no-progress --encoding=utf-8 -j 2)
linux_status=0 windows_status=0
"$linux" "${common[@]}" -o "$box/linux" "$corpus" 2>"$box/linux.err" || linux_status=$?
"$@" "$windows" "${common[@]}" -o "$box/windows" "$corpus" 2>"$box/windows.err" ||
  windows_status=$?
if [ "$linux_status" != "$windows_status" ]; then
  echo "compare-texts-windows: exit $linux_status on Linux, $windows_status on Windows" >&2
  tr -d '\r' <"$box/windows.err" | diff "$box/linux.err" - | head -n 40 >&2 || true
  exit 1
fi
(cd "$box/linux" && find . -type f | sort) >"$box/linux.list"
(cd "$box/windows" && find . -type f | sort) >"$box/windows.list"
if ! diff "$box/linux.list" "$box/windows.list" >"$box/names.diff"; then
  echo "compare-texts-windows: the two builds wrote other files:" >&2
  grep '^[<>]' "$box/names.diff" | head -n 40 >&2
  exit 1
fi
differ=0
while IFS= read -r text; do
  if ! cmp -s "$box/linux/$text" "$box/windows/$text"; then
    echo "compare-texts-windows: $text differs" >&2
    differ=$((differ + 1))
  fi
done <"$box/linux.list"
[ "$differ" = 0 ] || exit 1
count=$(wc -l <"$box/linux.list")
[ "$count" -gt 0 ] || { echo "compare-texts-windows: no text written" >&2; exit 1; }
echo "compare-texts-windows: $count texts, byte for byte the same from both builds (exit $linux_status)"
