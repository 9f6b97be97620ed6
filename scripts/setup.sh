#!/usr/bin/env bash
# Installs every Debian package the project needs to build, test, benchmark and fuzz.
# Idempotent and quiet; run as root (or through sudo) on Debian 12.
set -euo pipefail

packages=(
  # build
  cmake ninja-build g++ pkg-config
  # libraries
  libpcre2-dev qt6-base-dev libgtest-dev libgmock-dev libbenchmark-dev
  # the program's icon, an SVG that Qt reads through its SVG icon engine plugin
  libqt6svg6
  # fuzzing (libFuzzer ships with clang's runtime)
  clang libclang-rt-14-dev
  # CI's gates: the format check and clang-tidy (with run-clang-tidy) over src/
  clang-format clang-tidy
  # tests: the corpus comparison, code-page locales, the window under a virtual display and a
  # real window manager
  python3 locales xvfb xauth x11-apps x11-utils openbox
  # the window read as a screen reader reads it: AT-SPI's bus and registry, Python's binding,
  # a private session bus
  at-spi2-core python3-pyatspi dbus
  # the window's translations (lupdate, lrelease; Qt's own German) and its manual (groff's PDF)
  qt6-l10n-tools qt6-translations-l10n groff
  # benchmarks: the classic converter we compare against, GNU time for peak memory, strace for
  # the system calls of an idle hot folder
  unrtf time strace
  # packaging checks: desktop entry, manual pages, package dependencies, lintian, and
  # systemd-analyze for the hot-folder unit
  desktop-file-utils man-db dpkg-dev lintian systemd
  # the completion of lumetra-convert, tried in bash
  bash-completion
  # the Python module: pybind11 and its setup helpers, Python's headers, pip in a virtual
  # environment of Debian's Python, pytest
  pybind11-dev python3-pybind11 python3-dev python3-venv python3-pip python3-pytest
  # the recipes for more than one machine, tested on loopback: GNU parallel over ssh, a Slurm
  # array job (its controller, node daemon and munge), Dask's distributed scheduler
  parallel openssh-server openssh-client slurm-wlm munge python3-dask python3-distributed
  # the Windows build: MinGW-w64 with posix threads, Wine to run its tests, NSIS for its
  # installer (PCRE2 and GoogleTest are built for it from Debian's sources, below)
  g++-mingw-w64-x86-64-posix wine wine64 nsis
)

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

export DEBIAN_FRONTEND=noninteractive
# PCRE2's source for the Windows build comes from the same archive as the packages: a deb-src
# stanza of bookworm main, in a sources file of this script's own, made from the system's.
src_list=/etc/apt/sources.list.d/lumetra-converter-src.sources
if [ ! -f "$src_list" ] && [ -f /etc/apt/sources.list.d/debian.sources ]; then
  awk 'BEGIN { RS = ""; ORS = "\n\n" } NR == 1 {
         sub(/Types: deb/, "Types: deb-src"); sub(/Suites: [^\n]*/, "Suites: bookworm")
         sub(/Components: [^\n]*/, "Components: main"); print }' \
    /etc/apt/sources.list.d/debian.sources | $SUDO tee "$src_list" >/dev/null
fi
log="$(mktemp)"
trap 'rm -f "$log"' EXIT
if ! { $SUDO apt-get update -qq && \
       $SUDO apt-get install -y -qq --no-install-recommends "${packages[@]}"; } >"$log" 2>&1; then
  cat "$log" >&2
  echo "setup: installing the packages failed" >&2
  exit 1
fi

# The Windows build's own libraries, into build/windows-deps (as the user who runs setup).
bash "$(dirname "$0")/build-windows-deps.sh"
