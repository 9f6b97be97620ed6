#!/usr/bin/env bash
# Starts the real window under a virtual X server, lets it search and convert copies of the
# documents in samples/, and saves pictures of it (before, listed, during and after the run,
# the failed rows alone, a paused run, the about box, the options editor, and the first window
# on a 1366 x 768 screen at 125 %): scripts/screenshot.sh [FOLDER] (default out/screenshots).
# LC_BUILD_DIR names an existing build folder to use instead of building the release preset.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
shots="$(realpath -m "${1:-$root/out/screenshots}")"

if [ -n "${LC_BUILD_DIR:-}" ]; then
  build="$(realpath "$LC_BUILD_DIR")"
  cmake --build "$build" -j "${LC_JOBS:-2}" --target lumetra-converter lumetra-converter-window
else
  bash scripts/build.sh release lumetra-converter
  build="$root/build/release"
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# Enough copies that the run is still going when its picture is taken.
for i in $(seq -w 1 500); do
  mkdir -p "$work/in/set$i"
  cp -r samples/. "$work/in/set$i/"
done
# A folder where one target file should go, so that the list also shows a failure.
mkdir -p "$work/out/set001/letter.txt"
printf 'Source=%s\r\nSubdir=True\r\nTarget=%s\r\nThreadsCount=2\r\nIsOverwrite=True\r\n' \
  "$work/in/*.rtf" "$work/out/" > "$work/demo.batch-korvane"

# The program keeps its counters and recent list beside itself; run a copy in the scratch
# folder so that the build folder stays as it was.
cp "$build/lumetra-converter" "$build/lumetra-converter-window.so" "$work/"
# The folders the window remembers between starts go there too, not into the user's own.
export XDG_STATE_HOME="$work/state"
rm -rf "$shots"
LC_SCREENSHOT="$shots" xvfb-run -a -s "-screen 0 1400x800x24" \
  "$work/lumetra-converter" "$work/demo.batch-korvane"
# The first window on a 1366 x 768 laptop screen at 125 %: only its first picture is kept.
LC_SCREENSHOT="$work/laptop" QT_SCALE_FACTOR=1.25 xvfb-run -a -s "-screen 0 1366x768x24" \
  "$work/lumetra-converter" "$work/demo.batch-korvane"
cp "$work/laptop/1-start.png" "$shots/9-laptop-1366x768-125.png"
echo "Screenshots:"
ls -1 "$shots" | sed "s|^|  $shots/|"
