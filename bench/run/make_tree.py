#!/usr/bin/env python3
"""Makes a tree of small RTF documents for the whole-run benchmarks.

usage: make_tree.py TREE FILES FOLDERS
"""
import os
import sys

tree, files, most_folders = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
folders = most_folders if files >= most_folders else max(files, 1)
for i in range(files):
    folder = os.path.join(tree, "d%03d" % (i % folders))
    if i < folders:
        os.makedirs(folder)
    with open(os.path.join(folder, "f%06d.rtf" % i), "w") as f:
        f.write("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 Item %d of the batch: "
                "a short note with {\\b bold} words.\\par Second line.\\par}\n" % i)
