#!/usr/bin/env bash
# The converter from code and on more than one machine: the Python module installed with pip
# into a virtual environment of Debian's Python, offline, and its tests against
# lumetra-convert; then the recipes' tests on loopback: Dask (a LocalCluster and a scheduler on
# 127.0.0.1), GNU parallel (here and over ssh) and a Slurm array job (or why it skipped).
# Usage: scripts/test-library.sh [BUILD-FOLDER] (default build/default)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(realpath "${1:-$root/build/default}")"
cmake --build "$build" --target lumetra lumetra-convert >/dev/null

# Debian's own Python, whatever another one on PATH: the module builds against its headers
# and finds pybind11, pytest and Dask among its packages.
venv="$build/python-venv"
rm -rf "$venv"
/usr/bin/python3 -m venv --system-site-packages "$venv"
rm -rf "$root/python/build" # what an earlier build left, never reused
LUMETRA_BUILD_DIR="$build" "$venv/bin/pip" install --no-build-isolation --no-index --quiet \
  --disable-pip-version-check "$root/python"
export LUMETRA_CONVERT="$build/src/cli/lumetra-convert"

echo "-- the Python module"
# Run from the build folder, so that the tests import the installed module, not the sources.
(cd "$build" && "$venv/bin/python" -m pytest -q -p no:cacheprovider "$root/python/tests")

# The recipes compare their texts with one run's over the shared corpus.
shared="${LC_SHARED_DIR:-$root/../shared}"
[ -d "$shared/corpus/public" ] || shared=/work/shared
corpus="$shared/corpus/public"
echo "-- Dask"
(cd "$build" && "$venv/bin/python" -m pytest -q -p no:cacheprovider "$root/tests/recipes")
echo "-- GNU parallel"
bash "$root/tests/recipes/test-parallel.sh" "$LUMETRA_CONVERT" "$corpus"
echo "-- Slurm"
bash "$root/tests/recipes/test-slurm.sh" "$LUMETRA_CONVERT" "$corpus"
