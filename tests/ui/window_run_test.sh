#!/usr/bin/env bash
# The whole program's window run, unattended: a RunAndClose project converts, writes its log
# and closes with exit code 0; PureConsole with a web source runs the window unseen the same way.
# Usage: window_run_test.sh PROGRAM
set -euo pipefail
program="$(realpath "$1")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen

fail() { echo "FAIL: $*" >&2; exit 1; }

# Links the program hands to the desktop are written down instead of opened.
mkdir -p "$work/bin"
printf '#!/bin/sh\necho "$1" >> "%s/links"\n' "$work" > "$work/bin/xdg-open"
chmod +x "$work/bin/xdg-open"
export PATH="$work/bin:$PATH"

# The program keeps its side files beside itself: run a copy in the scratch folder, with the
# window module it loads from its own folder.
cp "$program" "$work/lumetra-converter"
cp "$(dirname "$program")/lumetra-converter-window.so" "$work/"
# The folders an attended window remembers between starts; an unattended run leaves them alone.
export XDG_STATE_HOME="$work/state"
mkdir -p "$work/in" "$work/out"
for name in one two; do
  printf '{\\rtf1\\ansi %s\\par}' "$name" > "$work/in/$name.rtf"
done

run() { # project lines -> exit code of the window run
  printf '%s' "$1" > "$work/run.batch-korvane"
  timeout 120 "$work/lumetra-converter" "$work/run.batch-korvane"
}

run "RunAndClose=True"$'\r\n'"Source=$work/in/*.rtf"$'\r\n'"Target=$work/out/"$'\r\n'"LogFile=$work/close.log"$'\r\n' \
  || fail "RunAndClose: exit code $?"
[ "$(grep -c '^\[Success\] => ' "$work/close.log")" = 2 ] || fail "RunAndClose log: $(cat "$work/close.log")"
[ -f "$work/out/one.txt" ] && [ -f "$work/out/two.txt" ] || fail "RunAndClose: no text files"

run "PureConsole=True"$'\r\n'"Source=http://localhost/none.rtf"$'\r\n'"Target=$work/out/"$'\r\n'"LogFile=$work/web.log"$'\r\n' \
  || fail "PureConsole with a web source: exit code $?"
grep -q '^\[Failure\] => http://localhost/none.rtf => ' "$work/web.log" || fail "web log: $(cat "$work/web.log")"
# The failed run's report asks for the error page; the opener is not waited for.
for _ in $(seq 50); do grep -q 'a=err&e=' "$work/links" 2>/dev/null && break; sleep 0.1; done
grep -q 'a=err&e=' "$work/links" || fail "no error report link"

[ ! -e "$work/state/lumetra-converter/window-state" ] || fail "an unattended run wrote the window's memory"

# A log that cannot be made fails in the core and is shown by the window, which then waits for
# the message to be read: an error crossing from the program into its module must not abort it.
printf '%s' "RunAndClose=True"$'\r\n'"Source=$work/in/*.rtf"$'\r\n'"Target=$work/out/"$'\r\n'"LogFile=$work/none/x.log"$'\r\n' \
  > "$work/run.batch-korvane"
code=0
timeout 3 "$work/lumetra-converter" "$work/run.batch-korvane" 2>/dev/null || code=$?
[ "$code" = 124 ] || fail "unwritable log: exit code $code, not the window waiting with its message"

# The window's unattended log and the console run's log tell the same results, each in its own
# format, for a run with a failure, a kept source and a filter: one run core wrote both.
same_tree() {
  rm -rf "$work/same"
  mkdir -p "$work/same/in" "$work/same/out/c.txt"
  printf '{\\rtf1\\ansi Alpha}' > "$work/same/in/a.rtf"
  printf '{\\rtf1 first}{\\rtf1 second}' > "$work/same/in/b.rtf"
  printf '{\\rtf1\\ansi Gamma}' > "$work/same/in/c.rtf"
  printf '{\\rtf1\\ansi Delta}' > "$work/same/in/skip-d.rtf"
}
same_options="Source=$work/same/in/*.rtf"$'\r\n'"Target=$work/same/out/"$'\r\n'"DeleteSource=True"$'\r\n'"ThreadsCount=1"$'\r\n'"RegExt=^(?!.*skip)"$'\r\n'
same_tree
run "PureConsole=True"$'\r\n'"LogFile=$work/same-console.log"$'\r\n'"$same_options" \
  || fail "console run of the shared tree: exit code $?"
same_tree
run "RunAndClose=True"$'\r\n'"LogFile=$work/same-window.log"$'\r\n'"$same_options" \
  || fail "window run of the shared tree: exit code $?"
console_results="$(grep -v '^Kept => ' "$work/same-console.log")"
window_results="$(sed -E 's/^\[(Success|Failure)\] => /\1 => /' "$work/same-window.log")"
[ "$console_results" = "$window_results" ] && [ "$(grep -c . <<<"$console_results")" = 3 ] \
  || fail "the window's log differs from the console run's: $window_results / $console_results"

echo "6 passed, 0 failed"
