#!/usr/bin/env python3
"""Start-up benchmark: one small document per process, each tool run N times, interleaved.

Prints the median whole-process wall time and CPU time (user + system, from wait4) per tool,
and each tool's wall time against unrtf's, with its text thrown away and kept in a file as a
script keeps it (`unrtf --text a.rtf > a.txt`). Figures only; nothing asserts.
usage: startup_bench.py BUILD_DIR DOCUMENT [RUNS]
"""
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time


def run_once(argv, cwd, output=os.devnull):
    """Standard output goes to `output`, opened (and emptied) as a shell's `>` would."""
    start = time.perf_counter()
    with open(output, "wb") as out, open(os.devnull, "wb") as null:
        proc = subprocess.Popen(argv, cwd=cwd, stdout=out, stderr=null)
        _, status, usage = os.wait4(proc.pid, 0)
    wall = time.perf_counter() - start
    proc.returncode = os.waitstatus_to_exitcode(status)
    if proc.returncode != 0:
        raise SystemExit(f"{argv[0]} failed with {proc.returncode}")
    return wall, usage.ru_utime + usage.ru_stime


def main():
    build, document = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    runs = int(sys.argv[3]) if len(sys.argv) > 3 else 50
    scratch = tempfile.mkdtemp()
    try:
        # The program keeps its side files beside itself: run a copy in the scratch folder.
        converter = os.path.join(scratch, "lumetra-converter")
        shutil.copy(os.path.join(build, "lumetra-converter"), converter)
        module = os.path.join(build, "lumetra-converter-window.so")
        if os.path.exists(module):
            shutil.copy(module, scratch)
        convert = os.path.join(build, "src", "cli", "lumetra-convert")
        out = os.path.join(scratch, "out")
        os.mkdir(out)
        tools = {
            "lumetra-converter console run": [
                converter, f"-P:Source={document};PureConsole=True;Target={out}/"],
            "lumetra-convert -o DIR": [convert, "-q", "-o", out, document],
            "lumetra-convert -c": [convert, "-q", "-c", document],
            "unrtf --text": ["unrtf", "--text", document],
            # What a script does to keep unrtf's text: the others write a file too.
            "unrtf --text > FILE": ["unrtf", "--text", document],
        }
        outputs = {"unrtf --text > FILE": os.path.join(out, "unrtf.txt")}
        times = {name: [] for name in tools}
        for _ in range(runs):
            for name, argv in tools.items():
                times[name].append(run_once(argv, scratch, outputs.get(name, os.devnull)))
        base = statistics.median(w for w, _ in times["unrtf --text"])
        to_file = statistics.median(w for w, _ in times["unrtf --text > FILE"])
        print(f"start-up, {os.path.basename(document)} ({os.path.getsize(document)} bytes), "
              f"{runs} processes per tool, medians:")
        for name, samples in times.items():
            wall = statistics.median(w for w, _ in samples)
            cpu = statistics.median(c for _, c in samples)
            print(f"  {name:32s} wall {wall * 1000:7.2f} ms  cpu {cpu * 1000:7.2f} ms  "
                  f"{wall / base:5.2f}x unrtf  {wall / to_file:5.2f}x unrtf > FILE")
    finally:
        shutil.rmtree(scratch)


if __name__ == "__main__":
    main()
