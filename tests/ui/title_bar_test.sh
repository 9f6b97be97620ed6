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
frame() { # the frame's place and the title bar's height, once the window manager told them
  local info x y w h extents
  info="$(xwininfo -name "$name" 2>/dev/null)"
  x="$(sed -n 's/.*Absolute upper-left X: *//p' <<< "$info")"
  y="$(sed -n 's/.*Absolute upper-left Y: *//p' <<< "$info")"
  w="$(sed -n 's/.*Width: *//p' <<< "$info")"
  h="$(sed -n 's/.*Height: *//p' <<< "$info")"
  extents="$(xprop -name "$name" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= *//p')"
  [ -n "$x" ] && [ -n "$extents" ] || return 1
  IFS=', ' read -r left right top bottom <<< "$extents"
  echo "frame at $((x - left)),$((y - top)) (title bar $top) to $((x + w + right)),$((y + h + bottom))"
}
result="no window"
# The window is placed once its frame is known; a place that never reaches the screen within
# ten seconds of the window's showing is the fault.
shown=0
for _ in $(seq 300); do
  if now="$(frame)"; then
    result="$now"
    if [[ "$now" =~ ^frame\ at\ [0-9]+,[0-9]+\ \(title\ bar\ [1-9] ]]; then
      # Where it stays, once any placing after the show is over.
      sleep 1
      result="$(frame)" || result="window gone"
      break
    fi
    shown=$((shown + 1))
    [ "$shown" -ge 50 ] && break
  fi
  sleep 0.2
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
  # A virtual server that does not come up (another one took its number on a busy machine) is
  # tried again on another number; a window that came up is judged.
  result=""
  for _ in 1 2 3; do
    result="$(QT_SCALE_FACTOR="$scale" QT_QPA_PLATFORM=xcb timeout 90 \
      xvfb-run -n "$((200 + RANDOM % 700))" -s "-screen 0 ${size}x24" \
      bash "$work/on-display.sh" "$work" 2>/dev/null | tail -1)" || true
    [[ "$result" == frame* ]] && break
  done
  echo "$size at $scale: $result"
  # The title bar on the screen. (A window manager that never tells the frame leaves the
  # window where it was put, its title bar on the screen and its far edges maybe not.)
  if [[ "$result" =~ ^frame\ at\ (-?[0-9]+),(-?[0-9]+)\ \(title\ bar\ ([0-9]+)\) ]] &&
     [ "${BASH_REMATCH[1]}" -ge 0 ] && [ "${BASH_REMATCH[2]}" -ge 0 ] && [ "${BASH_REMATCH[3]}" -gt 0 ]; then
    continue
  fi
  echo "FAIL: the title bar is not on the ${size} screen at ${scale}" >&2
  failed=1
done
exit "$failed"
