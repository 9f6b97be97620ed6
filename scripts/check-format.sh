#!/usr/bin/env bash
# Fails, naming each file and line, when a C++ file of the tree deviates from .clang-format.
set -euo pipefail
cd "$(dirname "$0")/.."
find src tests bench fuzz \( -name '*.cpp' -o -name '*.h' \) -print0 | sort -z |
    xargs -0 clang-format --dry-run -Werror
echo "check-format: every file as .clang-format has it"
