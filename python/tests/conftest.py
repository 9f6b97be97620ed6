"""Where the tests find the corpus and the command they compare the module with."""

import os
import subprocess
import sys
from pathlib import Path

import pytest

# The corpus and the command are found as the recipes' tests find them.
sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "tests"))
from lumetra_fixtures import command, corpus_root  # noqa: E402,F401


@pytest.fixture(scope="session")
def corpus(corpus_root):
    return sorted(p for p in corpus_root.rglob("*") if p.suffix.lower() == ".rtf" and p.is_file())


@pytest.fixture(scope="session")
def command_texts(corpus_root, corpus, command, tmp_path_factory):
    """The texts lumetra-convert writes for the corpus in one run, by source path."""
    out = tmp_path_factory.mktemp("command")
    subprocess.run([command, "-r", "--encoding=utf-8", "-o", str(out), str(corpus_root)],
                   check=True, env={**os.environ, "LC_ALL": "C.UTF-8"})
    return {src: (out / src.relative_to(corpus_root)).with_suffix(".txt").read_text("utf-8")
            for src in corpus}
