#!/usr/bin/env bash
# The first window under a real window manager (openbox on a virtual X server) at the sizes
# where the screen limits it: its frame, title bar included, lies on the screen.
# Usage: title_bar_test.sh PROGRAM
set -euo pipefail
program="$(realpath "$1")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
for tool in xvfb-run openbox xwininfo xprop; do
  command -v "$tool" >/dev/null || { echo "SKIP: no $tool"; exit 0; }
done
cp "$program" "$work/lumetra-converter"
cp "$(dirname "$program")/lumetra-converter-window.so" "$work/"
export XDG_STATE_HOME="$work/state" XDG_CONFIG_HOME="$work/config"
printf 'Source=%s\r\n' "$work/*.rtf" > "$work/fit.batch-korvane"

# Runs on the virtual display: the window manager, the program, then the frame's place.
cat > "$work/on-display.sh" <<'INNER'
set -u
work="$1"
openbox --sm-disable >/dev/null 2>&1 &
wm=$!
for _ in $(seq 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.05
done
"$work/lumetra-converter" "$work/fit.batch-korvane" >/dev/null 2>&1 &
app=$!
name="Lumetra Converter - fit"
result="no window"
for _ in $(seq 200); do
  if xwininfo -name "$name" >/dev/null 2>&1; then
    sleep 1 # the window is placed once the window manager has told its frame
    y="$(xwininfo -name "$name" | sed -n 's/.*Absolute upper-left Y: *//p')"
    x="$(xwininfo -name "$name" | sed -n 's/.*Absolute upper-left X: *//p')"
    extents="$(xprop -name "$name" _NET_FRAME_EXTENTS | sed -n 's/.*= *//p')"
    top="$(echo "$extents" | cut -d, -f3 | tr -d ' ')"
    left="$(echo "$extents" | cut -d, -f1 | tr -d ' ')"
    result="frame at $((x - ${left:-0})),$((y - ${top:-0})) (title bar $top)"
    break
  fi
  sleep 0.05
done
kill "$app" 2>/dev/null
wait "$app" 2>/dev/null
kill "$wm" 2>/dev/null
wait "$wm" 2>/dev/null
echo "$result"
INNER

failed=0
for screen in 1366x768:1.25 1024x600:1 1600x1000:2; do
  size="${screen%%:*}"
  scale="${screen##*:}"
  result="$(QT_SCALE_FACTOR="$scale" QT_QPA_PLATFORM=xcb timeout 60 \
    xvfb-run -a -s "-screen 0 ${size}x24" bash "$work/on-display.sh" "$work" | tail -1)"
  echo "$size at $scale: $result"
  if [[ "$result" =~ ^frame\ at\ (-?[0-9]+),(-?[0-9]+)\ \(title\ bar\ ([0-9]+)\) ]] &&
     [ "${BASH_REMATCH[1]}" -ge 0 ] && [ "${BASH_REMATCH[2]}" -ge 0 ] && [ "${BASH_REMATCH[3]}" -gt 0 ]; then
    continue
  fi
  echo "FAIL: the title bar is not on the ${size} screen at ${scale}" >&2
  failed=1
done
exit "$failed"
