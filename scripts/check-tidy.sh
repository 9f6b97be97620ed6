#!/usr/bin/env bash
# Runs clang-tidy (.clang-tidy's checks) over every source file of src/ and fails on any
# finding: scripts/check-tidy.sh BUILD_DIR, a build configured with clang whose compile
# database and generated files (the window's moc output) exist.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:?usage: $0 BUILD_DIR}"
jobs="${LC_JOBS:-$(nproc)}"
log="$(mktemp)"
trap 'rm -f "$log"' EXIT
# .clang-tidy makes every finding an error, so run-clang-tidy's status says whether there was one.
if ! run-clang-tidy -p "$build" -j "$jobs" -quiet "^$root/src/" >"$log" 2>&1; then
    # Without its colours, once per finding (a header's finding comes once per file using it).
    sed 's/\x1b\[[0-9;]*m//g' "$log" | grep -E '(error|warning): ' | sort -u >&2 ||
        tail -n 40 "$log" >&2
    echo "check-tidy: clang-tidy found the above in src/" >&2
    exit 1
fi
echo "check-tidy: no finding in src/"
