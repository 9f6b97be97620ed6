#!/usr/bin/env bash
# The two Windows programs as a user gets them: each runs from a folder with nothing beside
# it (linked statically: they import only the system's own DLLs), answers --version, says
# that the window is not part of the build, and converts with --delete-source so that a
# source goes only once its text is whole, while a read-only one is kept, also in a source
# tree and a target folder deeper than Windows' old 260-character limit.
# scripts/check-windows-programs.sh <lumetra-convert.exe> <lumetra-converter.exe> <emulator...>
set -euo pipefail
convert="$1" window="$2"
shift 2
objdump=x86_64-w64-mingw32-objdump
fail() { echo "check-windows-programs: $*" >&2; exit 1; }

for exe in "$convert" "$window"; do
  # Windows' own DLLs only: nothing of the compiler's runtime or of a library built here.
  others=$("$objdump" -p "$exe" | sed -n 's/^\s*DLL Name: //p' |
    grep -viE '^(kernel32|user32|advapi32|shell32|ole32|msvcrt|ws2_32|bcrypt)\.dll$' || true)
  [ -z "$others" ] || fail "$(basename "$exe") needs DLLs beside it: $others"
done

box="$(mktemp -d)"
trap 'chmod -R u+w "$box"; rm -rf "$box"' EXIT
cp "$convert" "$window" "$box/"
cd "$box"
"$@" ./lumetra-convert.exe --version | grep -q '^lumetra-convert (Lumetra Converter) ' ||
  fail "lumetra-convert.exe --version"
"$@" ./lumetra-converter.exe --version | grep -q '^lumetra-converter (Lumetra Converter) ' ||
  fail "lumetra-converter.exe --version"
status=0
said=$("$@" ./lumetra-converter.exe 2>&1) || status=$?
[ "$status" = 1 ] && grep -q 'this build has no window' <<<"$said" ||
  fail "lumetra-converter.exe without its window: exit $status, said: $said"

mkdir in
printf '{\\rtf1\\ansi caf\\'"'"'e9}' >in/a.rtf
printf '{\\rtf1\\ansi kept}' >in/kept.rtf
chmod a-w in/kept.rtf # the read-only attribute: Windows refuses to delete the file
"$@" ./lumetra-convert.exe --delete-source -o out in >log 2>&1 || true
[ -f out/a.txt ] && [ -f out/kept.txt ] || fail "no texts: $(cat log)"
[ ! -e in/a.rtf ] || fail "a.rtf was not deleted after its text was written: $(cat log)"
[ -f in/kept.rtf ] || fail "the read-only kept.rtf was deleted"
grep -q "kept.rtf.*source kept" log || fail "the kept source is not told: $(cat log)"
[ "$(tr -d '\r\n' <out/kept.txt)" = kept ] || fail "kept.txt holds: $(cat out/kept.txt)"

# Deeper than MAX_PATH (260) on both sides, as source trees and target folders often are.
deep=""
for i in 1 2 3 4 5 6 7 8 9 10; do deep="$deep/a-folder-with-a-longer-name-$i"; done
mkdir -p "long/in$deep"
printf '{\\rtf1\\ansi deep}' >"long/in$deep/d.rtf"
"$@" ./lumetra-convert.exe --delete-source -r -v --log=run.log -o "long/out$deep" long/in \
  >log 2>&1 || fail "deep paths: $(cat log)"
[ "$(tr -d '\r\n' <"long/out$deep$deep/d.txt")" = deep ] || fail "deep text: $(cat log)"
[ ! -e "long/in$deep/d.rtf" ] || fail "the deep source was not deleted: $(cat log)"
grep -q "d\.rtf" run.log || fail "the run's log names no deep source: $(cat run.log)"
! grep -qF '\\?\' log run.log || fail "the system's long form is shown: $(cat log run.log)"
echo "check-windows-programs: both programs stand alone; a source goes only after its text"
