#!/usr/bin/env python3
"""One whole-process run of the Python module, for timing against lumetra-convert.

usage: module_run.py convert OUTPUT SOURCE...   each SOURCE to OUTPUT/NAME.txt, in turn
       module_run.py threads N OUTPUT SOURCE... the same from N Python threads at once
       module_run.py pool N OUTPUT SOURCE...    threads' hand-out alone, nothing converted
       module_run.py many N OUTPUT SOURCE...    the same with convert_many on N threads
       module_run.py text SOURCE...             each SOURCE's text as a str, then dropped
With no SOURCE a run only starts: what that costs is taken away from the timed runs.
"""
import os
import sys

import lumetra


def target(output, source):
    """The text's place; callers put a number before the name, which keeps texts of sources
    with one name apart, as the command's beside-names do."""
    return os.path.join(output, os.path.splitext(os.path.basename(source))[0] + ".txt")


def main(argv):
    mode = argv[0]
    if mode == "convert":
        output, sources = argv[1], argv[2:]
        for i, s in enumerate(sources):
            lumetra.convert(s, target(output, f"{i}-{os.path.basename(s)}"))
    elif mode in ("threads", "pool"):
        # Imported here: concurrent.futures brings logging and costs more to start than the
        # module itself, which the other modes should not pay.
        from concurrent.futures import ThreadPoolExecutor

        n, output, sources = int(argv[1]), argv[2], argv[3:]
        if mode == "threads":
            def one(p):
                lumetra.convert(p[1], target(output, f"{p[0]}-{os.path.basename(p[1])}"))
        else:
            def one(p):
                target(output, f"{p[0]}-{os.path.basename(p[1])}")
        with ThreadPoolExecutor(n) as pool:
            list(pool.map(one, enumerate(sources)))
    elif mode == "many":
        n, output, sources = int(argv[1]), argv[2], argv[3:]
        pairs = [(s, target(output, f"{i}-{os.path.basename(s)}")) for i, s in enumerate(sources)]
        failed = [r for r in lumetra.convert_many(pairs, threads=n) if isinstance(r, Exception)]
        if failed:
            sys.exit(f"{len(failed)} failed, the first: {failed[0]}")
    elif mode == "text":
        for s in argv[1:]:
            lumetra.to_text(s)
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv[1:])
