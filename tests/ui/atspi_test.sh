#!/usr/bin/env bash
# The window as a screen reader reads it through AT-SPI, on a private session bus and a
# virtual display: names and roles of every control, column and status cell, and the summary.
# Usage: atspi_test.sh PROGRAM
set -euo pipefail
program="$(realpath "$1")"
here="$(cd "$(dirname "$0")" && pwd)"
# Debian's own Python, which python3-pyatspi installs into.
py=python3
[ -x /usr/bin/python3 ] && py=/usr/bin/python3
if ! "$py" -c 'import pyatspi' 2>/dev/null || ! command -v dbus-run-session >/dev/null; then
  echo "SKIP: python3-pyatspi or dbus missing (scripts/setup.sh installs them)"
  exit 0
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp "$program" "$work/lumetra-converter"
cp "$(dirname "$program")/lumetra-converter-window.so" "$work/"
export XDG_STATE_HOME="$work/state"
mkdir -p "$work/in"
for name in one two; do
  printf '{\\rtf1\\ansi %s\\par}' "$name" > "$work/in/$name.rtf"
done
printf 'Source=%s\r\nTarget=%s\r\n' "$work/in/*.rtf" "$work/out/" > "$work/run.batch-korvane"
cat > "$work/session.sh" <<INNER
py="$py"
set -e
# Another server may have taken the display number meanwhile: then this display is not ours
# (our cookie opens nothing), and the outer loop tries another number.
xprop -root >/dev/null 2>&1 || exit 0
touch "$work/on-display"
launcher=\$(ls /usr/libexec/at-spi-bus-launcher /usr/lib/at-spi2-core/at-spi-bus-launcher 2>/dev/null | head -1)
"\$launcher" --launch-immediately &
bus=\$!
export QT_ACCESSIBILITY=1 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_QPA_PLATFORM=xcb
"$work/lumetra-converter" "$work/run.batch-korvane" &
window=\$!
status=0
timeout 120 "$py" "$here/atspi_tree.py" || status=\$?
kill "\$window" 2>/dev/null || true
wait "\$window" 2>/dev/null || true
kill "\$bus" 2>/dev/null || true
exit \$status
INNER
# A number of its own, not xvfb-run -a's first free one, which two tests starting together on
# a busy machine both take; a server that did not come up is tried again on another number.
for _ in 1 2 3; do
  status=0
  xvfb-run -n "$((200 + RANDOM % 700))" -s "-screen 0 1280x800x24" \
    dbus-run-session -- bash "$work/session.sh" || status=$?
  [ -e "$work/on-display" ] && exit "$status"
done
echo "FAIL: no virtual display came up in three tries" >&2
exit 1
