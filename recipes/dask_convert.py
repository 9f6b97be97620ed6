#!/usr/bin/env python3
"""Converts a list of RTF files on a Dask cluster with the lumetra module, into a tree like
`lumetra-convert -r -o OUT ROOT` writes.

    dask_convert.py --root ROOT --output OUT [--scheduler ADDRESS] [--workers N] LIST

LIST holds one path a line, relative to ROOT (as `cd ROOT && find . -name '*.rtf'` gives
them). Without --scheduler a LocalCluster of N worker processes on this machine runs it; with
one (tcp://host:8786, or a scheduler file) the workers of that cluster do, and they must see
ROOT and OUT at the same paths (a shared file system). As with `lumetra-convert --update`, a
text newer than its source is kept, so running the same command again after a failure
converts only what failed. Exit status 0 when every file converted, 1 when some failed (each
named on standard error), 2 on a usage error.
"""

import argparse
import os
import sys
from pathlib import Path


def target_of(root: str, output: str, rel: str) -> Path:
    return (Path(output) / rel).with_suffix(".txt")


def convert_one(root: str, output: str, rel: str):
    """Runs on a worker: converts ROOT/rel unless its text is newer. Raises what failed."""
    import lumetra  # imported on the worker

    source = Path(root) / rel
    target = target_of(root, output, rel)
    try:
        if target.stat().st_mtime_ns >= source.stat().st_mtime_ns:
            return rel, "kept"
    except FileNotFoundError:
        pass
    target.parent.mkdir(parents=True, exist_ok=True)
    result = lumetra.convert(source, target)
    return rel, "converted" if result.complete else "incomplete"


def main(argv=None) -> int:
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("list", help="file of paths relative to --root, one a line")
    parser.add_argument("--root", required=True)
    parser.add_argument("--output", required=True)
    parser.add_argument("--scheduler", help="address or scheduler file of a running cluster")
    parser.add_argument("--workers", type=int, default=os.cpu_count() or 1)
    args = parser.parse_args(argv)

    from distributed import Client, LocalCluster, as_completed

    with open(args.list, encoding="utf-8", errors="surrogateescape") as f:
        paths = [line.rstrip("\n") for line in f if line.strip()]
    root, output = os.path.abspath(args.root), os.path.abspath(args.output)

    if args.scheduler:
        client = (Client(scheduler_file=args.scheduler) if os.path.isfile(args.scheduler)
                  else Client(args.scheduler))
        cluster = None
    else:
        cluster = LocalCluster(n_workers=args.workers, threads_per_worker=1, processes=True,
                               dashboard_address=None)
        client = Client(cluster)
    failed = 0
    try:
        # pure=False: a rerun is a new task, not the cached outcome of the last one.
        futures = client.map(convert_one, [root] * len(paths), [output] * len(paths), paths,
                             pure=False)
        rel_of = {f.key: rel for f, rel in zip(futures, paths)}
        for future in as_completed(futures):
            if future.status == "error":
                failed += 1
                print(f"Failure => {rel_of[future.key]} => {future.exception()}",
                      file=sys.stderr)
            else:
                rel, what = future.result()
                if what == "incomplete":
                    print(f"Incomplete => {rel} => not all of the source is in its text",
                          file=sys.stderr)
    finally:
        client.close()
        if cluster is not None:
            cluster.close()
    print(f"{len(paths) - failed} of {len(paths)} files converted or up to date, "
          f"{failed} failed", file=sys.stderr)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
