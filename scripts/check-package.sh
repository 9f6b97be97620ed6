#!/usr/bin/env bash
# Checks what an installation lays out and the Debian packages made from a build folder: the
# desktop entry, MIME type and manual pages validate, `cmake --install` lays out every part,
# every package passes lintian without warnings, the command's package installs alone without
# anything of Qt, X or GL and converts the samples, the window's package adds its console run,
# a C program builds with the library's packages and converts, and purging all leaves nothing
# of them.
# Usage: scripts/check-package.sh [BUILD-FOLDER] (default build/default); run as root.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(realpath "${1:-$root/build/default}")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "check-package: $*" >&2; exit 1; }

desktop-file-validate "$root/data/lumetra-converter.desktop"
xmllint --noout "$root/data/lumetra-converter.xml"
cmake --build "$build" --target lumetra-converter lumetra-convert lumetra-converter-window lumetra lc_data \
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
  share/mime/packages/lumetra-converter.xml share/doc/lumetra-convert/README.md \
  lib/systemd/user/lumetra-convert-watch@.service; do
  [ -e "$work/prefix/$part" ] || fail "cmake --install laid out no $part"
done
# The manuals that Help opens from bin/: lumetra-converter's name as a PDF in the documentation,
# and the German one beside it.
for manual in lumetra-converter.pdf lumetra-converter_de.pdf; do
  manual="$work/prefix/bin/../share/doc/lumetra-converter/$manual"
  [ "$(head -c 5 "$manual" 2>/dev/null)" = "%PDF-" ] || fail "cmake --install laid out no manual for Help at $manual"
done

(cd "$build" && rm -f lumetra-convert*_*.deb liblumetra*_*.deb && cpack -G DEB >/dev/null 2>&1)
command_deb="$(ls "$build"/lumetra-convert_*.deb)"
window_deb="$(ls "$build"/lumetra-converter_*.deb)"
lib_deb="$(ls "$build"/liblumetra1_*.deb)"
dev_deb="$(ls "$build"/liblumetra-dev_*.deb)"
lintian --fail-on error,warning "$command_deb" "$window_deb" "$lib_deb" "$dev_deb" 2>&1 |
  grep -v 'running with root privileges' || true
[ "${PIPESTATUS[0]}" -eq 0 ] || fail "lintian reports errors or warnings"
# Qt's SVG icon engine is a plugin that no library dependency brings in.
dpkg-deb -f "$window_deb" Depends | grep -qw libqt6svg6 || fail "the window's package does not depend on libqt6svg6"
dpkg-deb -f "$window_deb" Depends | grep -qw lumetra-convert || fail "the window's package does not depend on lumetra-convert"

# What installing the command's package on a machine that has nothing pulls in: apt's own
# solver over an empty package status, as on a fresh minimal system.
graphical='^(libqt|qt6-|libx11|libxcb|libxkb|libx[a-z]|libgl|libegl|libgbm|libdrm|libwayland|mesa|libvulkan|libfontconfig|libfreetype)'
: > "$work/empty-status"
pulled="$(apt-get -s -o Dir::State::status="$work/empty-status" install "$command_deb" 2>&1 |
  awk '/^Inst /{print $2}')"
grep -q '^lumetra-convert$' <<<"$pulled" || fail "apt would not install $(basename "$command_deb"): $pulled"
! grep -E "$graphical" <<<"$pulled" || fail "the command's package pulls in graphical libraries"
# The same check sees them where they are: the window's package does pull in Qt.
pulled="$(apt-get -s -o Dir::State::status="$work/empty-status" install "$command_deb" "$window_deb" 2>&1 |
  awk '/^Inst /{print $2}')"
grep -qE "$graphical" <<<"$pulled" || fail "no graphical library seen for the window's package"

# The machine is shared: one installation at a time, from a clean state.
export DEBIAN_FRONTEND=noninteractive
exec 9>/tmp/lc-check-package.lock
flock 9
purge() {
  local installed
  installed="$( (dpkg-query -W -f='${Package} ${db:Status-Status}\n' lumetra-convert lumetra-converter \
    liblumetra1 liblumetra-dev 2>/dev/null ||
    true) | awk '$2 != "not-installed" {print $1}')"
  [ -z "$installed" ] || apt-get purge -y -qq $installed >/dev/null
}
purge
trap 'purge; rm -rf "$work"' EXIT

apt-get install -y -qq "$command_deb" >/dev/null
[ ! -e /usr/bin/lumetra-converter ] || fail "the command's package installed the window program"
libraries="$(ldd /usr/bin/lumetra-convert)"
! grep -iE 'libQt|libX|libGL|libEGL|wayland' <<<"$libraries" || fail "lumetra-convert links graphical libraries"
/usr/bin/lumetra-convert --version
# The hot-folder unit as installed: its program and manual page are there now.
bash "$root/scripts/check-unit.sh" /usr/lib/systemd/user/lumetra-convert-watch@.service
cp -r "$root/samples" "$work/samples"
/usr/bin/lumetra-convert -q -r "$work/samples" || fail "lumetra-convert failed on the samples"
sources="$(find "$work/samples" -name '*.rtf' | wc -l)"
texts="$(find "$work/samples" -name '*.txt' | wc -l)"
[ "$sources" -gt 0 ] && [ "$texts" -eq "$sources" ] || fail "$texts texts from $sources samples"

apt-get install -y -qq "$window_deb" >/dev/null
printf '{\\rtf1\\ansi Installed\\par}' > "$work/one.rtf"
# The installed program keeps its side files in the user's folders, never beside itself.
HOME="$work/home" /usr/bin/lumetra-converter "-P:Source=$work/*.rtf;PureConsole=True"
[ -f "$work/one.txt" ] || fail "no text from lumetra-converter"
[ -f "$work/home/.local/state/lumetra-converter/lumetra-converter.ext" ] || fail "no counters in the state folder"

# The library's packages: a C program builds against the installed header through pkg-config
# and converts with the installed library.
apt-get install -y -qq "$lib_deb" "$dev_deb" >/dev/null
cat > "$work/use.c" <<'C'
#include <lumetra/lumetra.h>
#include <stdio.h>
#include <string.h>
int main(void) {
    const char* doc = "{\\rtf1 Installed\\par}";
    char* text;
    size_t n;
    if (lumetra_convert(doc, strlen(doc), NULL, &text, &n, NULL) != LUMETRA_OK)
        return 1;
    fwrite(text, 1, n, stdout);
    lumetra_free(text);
    return 0;
}
C
# shellcheck disable=SC2046
cc -std=c99 -Wall -Werror -o "$work/use" "$work/use.c" $(pkg-config --cflags --libs lumetra) ||
  fail "a C program does not build against liblumetra-dev"
[ "$("$work/use")" = Installed ] || fail "the installed liblumetra does not convert"

purge
for deb in "$command_deb" "$window_deb" "$lib_deb" "$dev_deb"; do
  package="$(dpkg-deb -f "$deb" Package)"
  [ "$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null || echo not-installed)" = not-installed ] ||
    fail "$package is still known to dpkg after apt-get purge"
  while read -r path; do
    [ ! -e "/$path" ] || fail "/$path is left after purging $package"
  done < <(dpkg-deb --fsys-tarfile "$deb" | tar -t | grep -v '/$' | sed 's|^\./||')
done
echo "packages $(basename "$command_deb"), $(basename "$window_deb"), $(basename "$lib_deb") and $(basename "$dev_deb"): installed, converted, purged"
