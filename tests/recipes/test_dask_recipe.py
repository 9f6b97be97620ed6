"""The Dask recipe on a LocalCluster of worker processes and on a scheduler on 127.0.0.1:
one text per document, equal to one machine's, and a failed task run again alone."""

import os
import shutil
import subprocess
import sys
import time
from pathlib import Path

import pytest

from recipetools import CHECKOUT, file_list, stamps, tree

RECIPE = CHECKOUT / "recipes" / "dask_convert.py"


def run_recipe(*args):
    return subprocess.run([sys.executable, str(RECIPE), *map(str, args)],
                          capture_output=True, text=True, timeout=300)


def check_failure_then_rerun(root, list_file, out, extra, reference):
    """Runs with one document missing (its task fails), then with it back."""
    rels = file_list(root, list_file)
    victim = rels[len(rels) // 2]
    aside = root / (victim + ".aside")
    (root / victim).rename(aside)
    try:
        first = run_recipe("--root", root, "--output", out, *extra, list_file)
    finally:
        aside.rename(root / victim)
    assert first.returncode == 1, first.stderr
    assert f"Failure => {victim} =>" in first.stderr
    done = stamps(out)
    assert len(done) == len(rels) - 1

    second = run_recipe("--root", root, "--output", out, *extra, list_file)
    assert second.returncode == 0, second.stderr
    after = stamps(out)
    # Only the failed one was converted this time.
    assert {k: v for k, v in after.items() if k in done} == done
    assert tree(out) == reference


@pytest.fixture
def corpus_copy(corpus_root, tmp_path):
    """The corpus in a folder of the test's own, so that a document can be taken away."""
    root = tmp_path / "corpus"
    shutil.copytree(corpus_root, root)
    return root


def test_local_cluster_of_processes(corpus_copy, tmp_path, reference):
    check_failure_then_rerun(corpus_copy, tmp_path / "list", tmp_path / "out",
                             ["--workers", "2"], reference)


def test_scheduler_on_loopback(corpus_copy, tmp_path, reference):
    scheduler_file = tmp_path / "scheduler.json"
    env = {**os.environ, "DASK_DISTRIBUTED__WORKER__DAEMON": "False"}
    scheduler = subprocess.Popen(
        [sys.executable, "-m", "distributed.cli.dask_scheduler", "--host", "127.0.0.1",
         "--port", "0", "--dashboard-address", ":0", "--scheduler-file", str(scheduler_file)],
        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env)
    workers = []
    try:
        deadline = time.monotonic() + 60
        while not scheduler_file.exists():
            assert scheduler.poll() is None, "the scheduler ended"
            assert time.monotonic() < deadline, "the scheduler wrote no address within 60 s"
            time.sleep(0.1)
        workers = [subprocess.Popen(
            [sys.executable, "-m", "distributed.cli.dask_worker", "--scheduler-file",
             str(scheduler_file), "--nthreads", "1", "--no-dashboard",
             "--host", "127.0.0.1"],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env) for _ in range(2)]
        from distributed import Client
        with Client(scheduler_file=str(scheduler_file), timeout=60) as client:
            client.wait_for_workers(2, timeout=60)
        check_failure_then_rerun(corpus_copy, tmp_path / "list", tmp_path / "out",
                                 ["--scheduler", scheduler_file], reference)
    finally:
        for p in workers + [scheduler]:
            p.terminate()
        for p in workers + [scheduler]:
            try:
                p.wait(timeout=30)
            except subprocess.TimeoutExpired:
                p.kill()
                p.wait()
