#!/usr/bin/env bash
# The Slurm recipe as an array job on a one-node cluster of the test's own: munged, slurmctld
# and slurmd with their state in a temporary folder and their ports on 127.0.0.1. Where they
# cannot start (no Slurm, no munge, not root), it says why and skips with status 0.
# Usage: test-slurm.sh LUMETRA-CONVERT CORPUS
set -euo pipefail
convert="$(realpath "$1")"
corpus="$(realpath "$2")"
here="$(cd "$(dirname "$0")" && pwd)"
recipe="$here/../../recipes/slurm-convert.sbatch"
work="$(mktemp -d)"
chmod 700 "$work"
daemons=()
# Ends the daemons, the last started first, each given ten seconds before it is killed.
cleanup() {
  local i pid
  for ((i = ${#daemons[@]} - 1; i >= 0; i--)); do
    pid="${daemons[i]}"
    kill "$pid" 2>/dev/null || continue
    timeout 10 tail --pid="$pid" -f /dev/null || kill -9 "$pid" 2>/dev/null || true
  done
  rm -rf "$work"
}
trap cleanup EXIT
# shellcheck source=recipe-lib.sh
. "$here/recipe-lib.sh"
skip() { echo "test-slurm: skipped: $*"; exit 0; }

for tool in munged mungekey slurmctld slurmd sbatch sinfo; do
  command -v "$tool" >/dev/null || skip "no $tool (packages slurm-wlm and munge)"
done
# slurmd runs each task as the job's user, which needs root; so does munged's socket check.
[ "$(id -u)" -eq 0 ] || skip "slurmd must run as root to start tasks"

mungekey -c -k "$work/munge.key"
munged -f --socket="$work/munge.socket" --key-file="$work/munge.key" \
  --pid-file="$work/munged.pid" --log-file="$work/munged.log" --seed-file="$work/munged.seed" ||
  skip "munged did not start: $(tail -3 "$work/munged.log" 2>/dev/null)"
daemons+=("$(cat "$work/munged.pid")")

node="$(hostname -s)"
ports="$(python3 -c 'import socket
s = [socket.socket() for _ in range(2)]
for x in s: x.bind(("127.0.0.1", 0))
print(*(x.getsockname()[1] for x in s))')"
read -r ctld_port slurmd_port <<<"$ports"
mkdir "$work/state" "$work/spool"
cat > "$work/slurm.conf" <<CONF
ClusterName=lumetra-test
SlurmctldHost=$node(127.0.0.1)
SlurmctldPort=$ctld_port
SlurmdPort=$slurmd_port
SlurmUser=root
SlurmdUser=root
AuthType=auth/munge
AuthInfo=socket=$work/munge.socket
CredType=cred/munge
StateSaveLocation=$work/state
SlurmdSpoolDir=$work/spool
SlurmctldPidFile=$work/slurmctld.pid
SlurmdPidFile=$work/slurmd.pid
SlurmctldLogFile=$work/slurmctld.log
SlurmdLogFile=$work/slurmd.log
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
SelectType=select/cons_tres
SelectTypeParameters=CR_CPU
ReturnToService=2
MpiDefault=none
JobAcctGatherType=jobacct_gather/none
AccountingStorageType=accounting_storage/none
NodeName=$node NodeAddr=127.0.0.1 CPUs=2 State=UNKNOWN
PartitionName=test Nodes=ALL Default=YES MaxTime=INFINITE State=UP
CONF
export SLURM_CONF="$work/slurm.conf"
# In the foreground, so that their process ids are known and they end with the test.
slurmctld -D -i > /dev/null 2>&1 &
daemons+=("$!")
slurmd -D > /dev/null 2>&1 &
daemons+=("$!")
# The node is ready once the controller sees it idle: asked twice a second for up to a minute.
timeout 60 bash -c 'until sinfo -h -N -o %T 2>/dev/null | grep -qx idle; do sleep 0.5; done' ||
  skip "the node did not come up: $(tail -3 "$work/slurmctld.log" "$work/slurmd.log" 2>&1)"

export LUMETRA_CONVERT="$convert" LUMETRA_OPTIONS="--encoding=utf-8"
stage_corpus
# Four tasks on the node's two processors; each task's output is kept beside the texts'
# folder, so that the failure it names is found.
mkdir "$work/slurm.tasks"
run_twice slurm "$work/slurm" sbatch --wait --array=0-3 --output="$work/slurm.tasks/%a.out" \
  "$recipe" "$root" "$work/list" "$work/slurm"
