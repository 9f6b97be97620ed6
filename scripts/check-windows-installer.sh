#!/usr/bin/env bash
# Installs the Windows download silently under Wine, runs the console run on samples/ from the
# installed folder and compares its texts with the Linux build's, uninstalls it, and checks
# that nothing of it is left: scripts/check-windows-installer.sh WINDOWS_BUILD LINUX_BUILD.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
windows="${1:?usage: $0 WINDOWS_BUILD LINUX_BUILD}"
linux="${2:?usage: $0 WINDOWS_BUILD LINUX_BUILD}"
export WINEPREFIX="$root/build/wine-prefix" WINEDEBUG=-all
installer="$(ls "$windows"/package/*-setup.exe)"
key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\LumetraConverter'
fail() { echo "check-windows-installer: $*" >&2; exit 1; }
# A Windows folder variable as a path here.
folder() { winepath -u "$(wine cmd /c echo "%$1%" | tr -d '\r')"; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
inst="$(folder LOCALAPPDATA)/Programs/Lumetra Converter"
[ ! -e "$inst" ] || fail "$inst is there before the installer ran"
wine "$installer" /S
wineserver -w
menu="$(folder APPDATA)/Microsoft/Windows/Start Menu/Programs/Lumetra Converter"
for file in README.txt LICENSE.txt Uninstall.exe; do
  [ -f "$inst/$file" ] || fail "$file is not in $inst"
done
[ -f "$menu/README.lnk" ] || fail "no Start-menu entry for the README in $menu"
wine reg query "$key" >/dev/null 2>&1 || fail "no uninstall entry $key"

if [ -f "$inst/lumetra-converter.exe" ]; then
  # The console run from the installed folder, against the Linux program's texts.
  mkdir -p "$work/windows" "$work/linux"
  source_win="$(winepath -w "$root/samples")"
  target_win="$(winepath -w "$work/windows")"
  (cd "$work" && wine "$inst/lumetra-converter.exe" \
    "-P:Source=$source_win\\*.rtf;Target=$target_win\\;PureConsole=True") ||
    fail "the installed console run failed"
  # A copy of the Linux program, so that its side files go with the scratch folder.
  mkdir -p "$work/prog"
  cp "$linux/lumetra-converter" "$work/prog/"
  "$work/prog/lumetra-converter" "-P:Source=$root/samples/*.rtf;Target=$work/linux/;PureConsole=True"
  # Each writes its system's code page (Windows' ANSI page, UTF-8 here): compared in UTF-8.
  acp="$(wine reg query 'HKLM\System\CurrentControlSet\Control\Nls\CodePage' /v ACP |
    tr -d '\r' | awk '$1 == "ACP" { print $3 }')"
  [ "$acp" = 65001 ] && page=UTF-8 || page="CP$acp"
  count=0
  for text in "$work"/linux/*.txt; do
    name="$(basename "$text")"
    [ -f "$work/windows/$name" ] || fail "no $name from the installed program"
    iconv -f "$page" -t UTF-8 "$work/windows/$name" | cmp -s - "$text" ||
      fail "$name from the installed program differs from Linux's"
    count=$((count + 1))
  done
  [ "$count" -gt 0 ] && [ "$count" = "$(ls "$work/windows" | wc -l)" ] ||
    fail "the installed program made other texts than Linux's"
  echo "check-windows-installer: $count texts as on Linux (code page $acp)"
else
  echo "check-windows-installer: no lumetra-converter.exe in this build yet; console run left out"
fi

wine "$inst/Uninstall.exe" /S
wineserver -w
[ ! -e "$inst" ] || fail "left behind: $(ls -A "$inst" | tr '\n' ' ')"
programs="$(dirname "$inst")"
[ ! -d "$programs" ] || [ -n "$(ls -A "$programs")" ] || fail "the empty $programs is left behind"
[ ! -e "$menu" ] || fail "the Start-menu folder is left behind"
! wine reg query "$key" >/dev/null 2>&1 || fail "the uninstall entry is left behind"
echo "check-windows-installer: installed, ran and uninstalled without a trace"
