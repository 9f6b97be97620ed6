#!/usr/bin/env bash
# Checks what an installation lays out and the Debian package made from a build folder:
# the desktop entry and manual pages validate, `cmake --install` lays out every part, the
# package passes lintian, installs with apt, its hot-folder unit verifies, and it converts a
# file from the installed path.
# Usage: scripts/check-package.sh [BUILD-FOLDER] (default build/default); run as root.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(realpath "${1:-$root/build/default}")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "check-package: $*" >&2; exit 1; }

desktop-file-validate "$root/data/lumetra-converter.desktop"
cmake --build "$build" --target lumetra-converter lumetra-convert lumetra-converter-window lc_data \
  lc_translations >/dev/null
for page in "$build"/data/man/*.1; do
  warnings="$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null)"
  [ -z "$warnings" ] || fail "$(basename "$page"): $warnings"
  lexgrog "$page" >/dev/null || fail "$(basename "$page"): no NAME section lexgrog can read"
done

cmake --install "$build" --prefix "$work/prefix" >/dev/null
for part in bin/lumetra-converter bin/lumetra-convert share/applications/lumetra-converter.desktop \
  share/icons/hicolor/scalable/apps/lumetra-converter.svg share/man/man1/lumetra-converter.1.gz \
  share/man/man1/lumetra-convert.1.gz share/bash-completion/completions/lumetra-convert \
  share/lumetra-converter/translations/lumetra-converter_de.qm \
  lib/systemd/user/lumetra-convert-watch@.service; do
  [ -e "$work/prefix/$part" ] || fail "cmake --install laid out no $part"
done
# The manual that Help opens from bin/: lumetra-converter's name as a PDF in the documentation.
manual="$work/prefix/bin/../share/doc/lumetra-converter/lumetra-converter.pdf"
[ "$(head -c 5 "$manual" 2>/dev/null)" = "%PDF-" ] || fail "cmake --install laid out no manual for Help at $manual"

(cd "$build" && rm -f lumetra-converter_*.deb && cpack -G DEB >/dev/null 2>&1)
deb="$(ls "$build"/lumetra-converter_*.deb)"
# Warnings are shown; errors fail the check.
lintian --fail-on error "$deb" 2>&1 | grep -v 'running with root privileges' || true
[ "${PIPESTATUS[0]}" -eq 0 ] || fail "lintian reports errors"
# Qt's SVG icon engine is a plugin that no library dependency brings in.
dpkg-deb -f "$deb" Depends | grep -qw libqt6svg6 || fail "the package does not depend on libqt6svg6"

export DEBIAN_FRONTEND=noninteractive
apt-get install -y -qq "$deb" >/dev/null
trap 'apt-get remove -y -qq lumetra-converter >/dev/null; rm -rf "$work"' EXIT
/usr/bin/lumetra-convert --version
# The hot-folder unit as installed: its program and manual page are there now.
unit=/usr/lib/systemd/user/lumetra-convert-watch@.service
verified="$(systemd-analyze verify "$unit" 2>&1)" || fail "$unit: $verified"
[ -z "$verified" ] || fail "$unit: $verified"
printf '{\\rtf1\\ansi Installed\\par}' > "$work/one.rtf"
[ "$(/usr/bin/lumetra-convert -q -c "$work/one.rtf")" = "Installed" ] || fail "no text from lumetra-convert"
# The installed program keeps its side files in the user's folders, never beside itself.
HOME="$work/home" /usr/bin/lumetra-converter "-P:Source=$work/*.rtf;PureConsole=True"
[ -f "$work/one.txt" ] || fail "no text from lumetra-converter"
[ -f "$work/home/.local/state/lumetra-converter/lumetra-converter.ext" ] || fail "no counters in the state folder"
echo "package $(basename "$deb"): installed and converted"
