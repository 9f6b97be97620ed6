#!/usr/bin/env bash
# Starts the real window under openbox on a virtual X server, lets it search and convert copies
# of the documents in samples/, and saves pictures of it (before, listed, during and after the
# run, the failed rows alone, the failure report's preview, a paused run with Stop, the about
# box, the options editor, the File menu; the whole screen
# with the first window on 1366 x 768 at 125 %, 1600 x 1000 at 200 % and 1024 x 600, once with a
# dark palette and once in German): scripts/screenshot.sh [FOLDER] (default out/screenshots).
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
# folder so that the build folder stays as it was; its translations go with it.
cp "$build/lumetra-converter" "$build/lumetra-converter-window.so" "$work/"
cp -r "$build/translations" "$work/"
# The folders the window remembers between starts go there too, not into the user's own.
export XDG_STATE_HOME="$work/state"
# The window under a real window manager, so that the pictures of the screen show its frame.
cat > "$work/on-display.sh" <<'INNER'
openbox --sm-disable >/dev/null 2>&1 &
wm=$!
for _ in $(seq 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.05
done
"$@"
kill "$wm" 2>/dev/null
wait "$wm" 2>/dev/null
exit 0
INNER
shoot() { # folder screen scale [variable=value...]: one tour of the window on that screen
  local folder="$1" size="$2" scale="$3"
  shift 3
  rm -rf "$XDG_STATE_HOME"
  env LC_SCREENSHOT="$folder" QT_SCALE_FACTOR="$scale" QT_QPA_PLATFORM=xcb "$@" \
    xvfb-run -a -s "-screen 0 ${size}x24" bash "$work/on-display.sh" \
    "$work/lumetra-converter" "$work/demo.batch-korvane"
}
rm -rf "$shots"
shoot "$shots" 1400x800 1
# The first window where the screen limits its size, title bar and all; a dark palette at
# 200 %; and the window in German.
shoot "$work/laptop" 1366x768 1.25
cp "$work/laptop/0-screen.png" "$shots/9-laptop-1366x768-125.png"
shoot "$work/dense" 1600x1000 2
cp "$work/dense/0-screen.png" "$shots/10-dense-1600x1000-200.png"
shoot "$work/small" 1024x600 1
cp "$work/small/0-screen.png" "$shots/11-small-1024x600.png"
shoot "$work/dark" 1600x1000 2 LC_SCREENSHOT_PALETTE=dark
cp "$work/dark/4-screen.png" "$shots/12-dark-1600x1000-200.png"
locales="$work/locales"
mkdir -p "$locales"
localedef -i de_DE -f UTF-8 "$locales/de_DE.UTF-8" >/dev/null 2>&1 || true
shoot "$work/german" 1366x768 1 LOCPATH="$locales" LANG=de_DE.UTF-8 LC_ALL= LANGUAGE=
cp "$work/german/4-screen.png" "$shots/13-german-1366x768.png"
cp "$work/german/14-menu.png" "$shots/14-german-menu-1366x768.png"
echo "Screenshots:"
ls -1 "$shots" | sed "s|^|  $shots/|"
