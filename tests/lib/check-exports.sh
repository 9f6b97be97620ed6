#!/usr/bin/env bash
# The library exports the header's functions and nothing else, under its SONAME.
set -euo pipefail
lib="$1"
soname="$(readelf -d "$lib" | sed -n 's/.*Library soname: \[\(.*\)\]/\1/p')"
[ "$soname" = "liblumetra.so.1" ] || { echo "SONAME is '$soname', not liblumetra.so.1" >&2; exit 1; }
declared="$(grep -o 'lumetra_[a-z_]*(' "$(dirname "$0")/../../include/lumetra/lumetra.h" | tr -d '(' | sort -u)"
exported="$(nm -D --defined-only "$lib" | awk '$2 != "A" { sub(/@.*/, "", $3); print $3 }' | sort -u)"
if [ "$declared" != "$exported" ]; then
  echo "exported symbols differ from the header's functions:" >&2
  diff <(echo "$declared") <(echo "$exported") >&2 || true
  exit 1
fi
echo "$(echo "$exported" | wc -l) functions exported, SONAME $soname"
