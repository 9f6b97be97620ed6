#!/usr/bin/env bash
# The GNU parallel recipe on this machine and over ssh to an sshd of the test's own on
# 127.0.0.1: every document gets exactly one text, equal to one single run's, and a slice
# that failed is run again without converting the others twice.
# Usage: test-parallel.sh LUMETRA-CONVERT CORPUS
set -euo pipefail
convert="$(realpath "$1")"
corpus="$(realpath "$2")"
here="$(cd "$(dirname "$0")" && pwd)"
recipe="$here/../../recipes/parallel-convert.sh"
work="$(mktemp -d)"
sshd_pid=""
cleanup() {
  if [ -n "$sshd_pid" ]; then kill "$sshd_pid" 2>/dev/null || true; wait "$sshd_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
# shellcheck source=recipe-lib.sh
. "$here/recipe-lib.sh"
export LUMETRA_CONVERT="$convert" LUMETRA_OPTIONS="--encoding=utf-8"
# parallel keeps its state in a folder of the test's own, where the citation it asks for once
# on a terminal is said to be known.
export PARALLEL_HOME="$work/parallel-home"
mkdir -p "$PARALLEL_HOME" && touch "$PARALLEL_HOME/will-cite"

stage_corpus
# Here the command's help comes in two writes, as on a busy machine: a recipe that stops
# reading it at the first match would take the cut-short help for one without --parents.
cat > "$work/slow-help" <<SH
#!/bin/sh
if [ "\$1" = --help ]; then "$convert" --help; sleep 0.2; "$convert" --help; exit; fi
exec "$convert" "\$@"
SH
chmod +x "$work/slow-help"
export LUMETRA_CONVERT="$work/slow-help"
run_twice local "$work/local" "$recipe" "$root" "$work/list" "$work/local" -j 2
export LUMETRA_CONVERT="$convert"

# sshd on a free port of 127.0.0.1 with keys made here; parallel logs in with them.
[ -x /usr/sbin/sshd ] || fail "no /usr/sbin/sshd (openssh-server)"
ssh-keygen -q -t ed25519 -N '' -f "$work/host_key"
ssh-keygen -q -t ed25519 -N '' -f "$work/user_key"
cp "$work/user_key.pub" "$work/authorized_keys"
port="$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')"
cat > "$work/sshd_config" <<CONF
Port $port
ListenAddress 127.0.0.1
HostKey $work/host_key
PidFile $work/sshd.pid
AuthorizedKeysFile $work/authorized_keys
PasswordAuthentication no
KbdInteractiveAuthentication no
PermitRootLogin prohibit-password
UsePAM no
StrictModes no
CONF
cat > "$work/ssh_config" <<CONF
Host lc-loopback
  HostName 127.0.0.1
  Port $port
  User $(id -un)
  IdentityFile $work/user_key
  IdentitiesOnly yes
  BatchMode yes
  StrictHostKeyChecking no
  UserKnownHostsFile $work/known_hosts
  LogLevel ERROR
CONF
[ "$(id -u)" -ne 0 ] || mkdir -p /run/sshd
/usr/sbin/sshd -D -e -f "$work/sshd_config" 2> "$work/sshd.log" &
sshd_pid=$!
grep -q -m1 'Server listening' <(timeout 20 tail -n +1 -f "$work/sshd.log") ||
  fail "sshd did not start: $(cat "$work/sshd.log")"
[ "$(ssh -F "$work/ssh_config" lc-loopback echo ok)" = ok ] || fail "cannot log in over ssh"

run_twice ssh "$work/ssh" "$recipe" "$root" "$work/list" "$work/ssh" \
  --ssh "ssh -F $work/ssh_config" -S 2/lc-loopback
