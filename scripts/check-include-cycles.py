#!/usr/bin/env python3
"""Fails, naming the files, when the files of a folder include each other in a circle.

A file and its header (qmX.h and qmX.cpp) are one: a header that includes B while B's source
includes it back is the circle that keeps a window's parts from being read, tested or changed
one at a time. Includes of other folders do not count.
Usage: check-include-cycles.py FOLDER..."""
import os
import re
import sys

INCLUDE = re.compile(r'\s*#\s*include\s+"([^"]+)"')


def units_of(folder):
    """Each file stem of `folder` with the stems of the same folder it includes."""
    prefix = os.path.basename(os.path.normpath(folder)) + "/"
    units = {}
    for name in sorted(os.listdir(folder)):
        if not name.endswith((".h", ".cpp")):
            continue
        stem = name.rsplit(".", 1)[0]
        uses = units.setdefault(stem, set())
        with open(os.path.join(folder, name), encoding="utf-8") as source:
            for line in source:
                match = INCLUDE.match(line)
                if not match or not match.group(1).startswith(prefix):
                    continue
                other = match.group(1)[len(prefix):].rsplit(".", 1)[0]
                if "/" not in other and other != stem:
                    uses.add(other)
    return units


def circles(units):
    """The groups of two or more units that reach each other (Tarjan's components)."""
    index, low, stack, on_stack, found = {}, {}, [], set(), []

    def visit(unit):
        index[unit] = low[unit] = len(index)
        stack.append(unit)
        on_stack.add(unit)
        for other in sorted(units.get(unit, ())):
            if other not in units:
                continue
            if other not in index:
                visit(other)
                low[unit] = min(low[unit], low[other])
            elif other in on_stack:
                low[unit] = min(low[unit], index[other])
        if low[unit] == index[unit]:
            group = []
            while True:
                member = stack.pop()
                on_stack.discard(member)
                group.append(member)
                if member == unit:
                    break
            if len(group) > 1:
                found.append(sorted(group))

    for unit in sorted(units):
        if unit not in index:
            visit(unit)
    return found


def main(folders):
    failed = False
    for folder in folders:
        units = units_of(folder)
        groups = circles(units)
        for group in groups:
            failed = True
            edges = [f"{a} -> {b}" for a in group for b in sorted(units[a]) if b in group]
            print(f"{folder}: files include each other in a circle: {', '.join(edges)}",
                  file=sys.stderr)
        if not groups:
            print(f"check-include-cycles: no circle of files in {folder}")
    return 1 if failed else 0


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    sys.exit(main(sys.argv[1:]))
