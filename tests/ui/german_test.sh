#!/usr/bin/env bash
# The window's German suite as a German user starts it: LANG=de_DE.UTF-8, the locale built
# for the C library where the system has not generated it.
# Usage: german_test.sh UI-TESTS
set -euo pipefail
locales="$(mktemp -d)"
trap 'rm -rf "$locales"' EXIT
if localedef -i de_DE -f UTF-8 "$locales/de_DE.UTF-8" >/dev/null 2>&1; then
  export LOCPATH="$locales"
fi
unset LC_ALL LC_MESSAGES LC_NUMERIC LANGUAGE
export LANG=de_DE.UTF-8 QT_QPA_PLATFORM=offscreen
"$1" GermanTest
