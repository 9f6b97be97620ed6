#!/usr/bin/env python3
"""Hot-folder benchmark: a real `lumetra-convert --watch` on a scratch folder.

1. A burst: N small documents (default 10,000) moved into the watched folder at once, twice
   (the resident memory after each shows whether it grows with the documents seen).
2. A trickle: 100 documents moved in one every 10 ms.
For each: whether every document was converted exactly once (one Success line each), and the
latency from the drop (the moved source's status change, which the rename stamps) to the text
in place (its status change, which the link that puts it in place stamps), both on the file
system's own clock: median, 90th percentile and maximum, and the median above the settle time.
3. Idle: the watcher's processor time over 10 s with nothing arriving (from /proc), and the
system calls `strace -c -f -p PID` counts in those 10 s.
Figures only; nothing asserts.
usage: watch_bench.py LUMETRA_CONVERT [BURST_FILES] [THREADS]
"""
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

SETTLE_MS = 200
DOC = b"{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 Invoice %d\\par Thank you.\\par}"


def wait_for(done, limit=600.0):
    end = time.monotonic() + limit
    while not done():
        if time.monotonic() > end:
            raise SystemExit("watch_bench: gave up waiting")
        time.sleep(0.02)


def success_counts(log):
    counts = {}
    try:
        with open(log, "rb") as f:
            for line in f:
                if line.startswith(b"Success => "):
                    source = line.split(b" => ")[1]
                    counts[source] = counts.get(source, 0) + 1
    except FileNotFoundError:
        pass
    return counts


def cpu_ticks(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])  # utime + stime


def rss_kb(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


def drop(work, name, round_no, count, pause):
    """Writes the documents aside, then moves them in; returns the sources' paths."""
    stage = os.path.join(work, "stage")
    os.makedirs(stage, exist_ok=True)
    names = [f"{name}{i:05d}.rtf" for i in range(count)]
    for i, n in enumerate(names):
        with open(os.path.join(stage, n), "wb") as f:
            f.write(DOC % i)
    sources = []
    for n in names:
        target = os.path.join(work, "in", n)
        os.rename(os.path.join(stage, n), target)
        sources.append(target)
        if pause:
            time.sleep(pause)
    return sources


def measure(work, log, label, sources):
    wanted = {s.encode() for s in sources}
    start = time.monotonic()
    wait_for(lambda: wanted <= set(success_counts(log)))
    took = time.monotonic() - start
    counts = success_counts(log)
    once = sum(1 for s in wanted if counts.get(s) == 1)
    latencies = []
    for s in sources:
        text = os.path.join(work, "out", os.path.basename(s)[:-4] + ".txt")
        latencies.append((os.stat(text).st_ctime_ns - os.stat(s).st_ctime_ns) / 1e6)
    latencies.sort()
    median = statistics.median(latencies)
    p90 = latencies[int(len(latencies) * 0.9) - 1]
    print(f"{label}: {len(sources)} documents, {once} converted exactly once, "
          f"all done {took:.2f} s after the last drop")
    print(f"  latency drop -> text: median {median:.1f} ms, p90 {p90:.1f} ms, "
          f"max {latencies[-1]:.1f} ms; median above the settle time {median - SETTLE_MS:.1f} ms")


def main():
    exe = os.path.abspath(sys.argv[1])
    burst = int(sys.argv[2]) if len(sys.argv) > 2 else 10000
    threads = sys.argv[3] if len(sys.argv) > 3 else "2"
    work = tempfile.mkdtemp(prefix="lc-watch-bench-")
    try:
        os.makedirs(os.path.join(work, "in"))
        log = os.path.join(work, "run.log")
        err = open(os.path.join(work, "stderr"), "wb")
        proc = subprocess.Popen([exe, "--watch", "-q", "-j", threads, "-o",
                                 os.path.join(work, "out"), f"--log={log}",
                                 os.path.join(work, "in")], stderr=err)
        wait_for(lambda: b"watching" in open(os.path.join(work, "stderr"), "rb").read(), 30)

        print(f"resident memory watching, before any document: {rss_kb(proc.pid)} kB")
        measure(work, log, f"burst by mv, -j {threads}", drop(work, "b", 0, burst, 0))
        print(f"  resident memory after it: {rss_kb(proc.pid)} kB")
        measure(work, log, "a second burst of new names", drop(work, "c", 0, burst, 0))
        print(f"  resident memory after it: {rss_kb(proc.pid)} kB")
        measure(work, log, "trickle, one every 10 ms", drop(work, "t", 1, 100, 0.01))

        time.sleep(1)
        before = cpu_ticks(proc.pid)
        strace = shutil.which("strace")
        if strace:
            traced = subprocess.run(["timeout", "-s", "INT", "10", strace, "-c", "-f", "-p",
                                     str(proc.pid)], capture_output=True, text=True)
            calls = [l for l in traced.stderr.splitlines()
                     if l.strip() and "strace: Process" not in l]
            print("idle 10 s, strace -c -f -p PID:", "no system calls" if not calls
                  else "\n" + "\n".join(calls))
        else:
            time.sleep(10)
        ticks = cpu_ticks(proc.pid) - before
        print(f"idle 10 s: {ticks} clock ticks of processor time "
              f"({ticks * 1000 / os.sysconf('SC_CLK_TCK'):.0f} ms)")
        proc.terminate()
        proc.wait(60)
        print(f"stopped by SIGTERM: exit status {proc.returncode}")
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
