#!/usr/bin/env bash
# The main job: sets up, builds, and converts the documents in samples/ (subfolders included)
# in one unattended console run, then says where the text files and the log are.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
bash scripts/setup.sh
bash scripts/build.sh release lumetra-converter

out="$root/out/demo"
log="$root/out/demo.log"
rm -rf "$out" "$log"
mkdir -p "$out"
# Inline options: "," and ";" separate option lines, so the paths must not contain them.
build/release/lumetra-converter "-P:Source=$root/samples/*.rtf;Subdir=True;Target=$out/;PureConsole=True;LogFile=$log"

echo "Converted text files: $out"
find "$out" -type f | sort | sed 's/^/  /'
echo "Log file: $log"
sed 's/^/  /' "$log"
