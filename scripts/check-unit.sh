#!/usr/bin/env bash
# Checks the hot-folder unit: the settings that keep a failing service from restarting for
# ever and confine it, and systemd's own verdicts (`systemd-analyze verify`, and an exposure
# below 5 from `systemd-analyze security`). Exits 77 (skipped) where systemd-analyze is absent.
# Usage: scripts/check-unit.sh [UNIT [LUMETRA-CONVERT]]; with the program's path the unit is
# verified as if the program were installed there, without its manual page.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
unit="${1:-$root/data/lumetra-convert-watch@.service}"
program="${2:-}"
fail() { echo "check-unit: $*" >&2; exit 1; }

for setting in RestartPreventExitStatus=2 NoNewPrivileges=yes LockPersonality=yes \
  RestrictRealtime=yes RestrictAddressFamilies=AF_UNIX SystemCallFilter=@system-service \
  ProtectSystem=strict ReadWritePaths= PrivateTmp=yes ProtectKernelTunables=yes \
  ProtectControlGroups=yes RestrictNamespaces=yes; do
  grep -q "^$setting" "$unit" || fail "$(basename "$unit") has no $setting"
done
# The regular-expression engine's JIT needs memory that is writable and executable.
! grep -q '^MemoryDenyWriteExecute=' "$unit" || fail "MemoryDenyWriteExecute= breaks the filter's JIT"

if ! command -v systemd-analyze >/dev/null; then
  echo "check-unit: skipped: systemd-analyze is not installed" >&2
  exit 77
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
checked="$work/$(basename "$unit")"
man=yes
if [ -n "$program" ]; then
  sed "s|^ExecStart=lumetra-convert |ExecStart=$(realpath "$program") |" "$unit" > "$checked"
  man=no
else
  cp "$unit" "$checked"
fi
verified="$(systemd-analyze verify --man="$man" "$checked" 2>&1)" || fail "verify: $verified"
[ -z "$verified" ] || fail "verify: $verified"
exposure="$(systemd-analyze security --offline=true "$checked" 2>&1 | tail -n 1)"
systemd-analyze security --offline=true --threshold=49 "$checked" >/dev/null 2>&1 ||
  fail "exposure 5 or more: $exposure"
echo "check-unit: $(basename "$unit") verified; ${exposure#→ }"
