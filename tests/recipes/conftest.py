"""Fixtures of the recipes' tests: the corpus and the single-machine run's texts."""

import os
import shutil
import subprocess
from pathlib import Path

import pytest

from recipetools import CHECKOUT, tree


@pytest.fixture(scope="session")
def corpus_root():
    root = Path(os.environ.get("LC_SHARED_DIR") or CHECKOUT.parent / "shared") / "corpus" / "public"
    if not root.is_dir():
        pytest.skip(f"no public corpus at {root}")
    return root


@pytest.fixture(scope="session")
def command():
    given = os.environ.get("LUMETRA_CONVERT")
    built = CHECKOUT / "build" / "default" / "src" / "cli" / "lumetra-convert"
    found = given or (str(built) if built.exists() else shutil.which("lumetra-convert"))
    if not found:
        pytest.fail("lumetra-convert not found: build it or set LUMETRA_CONVERT")
    return found


@pytest.fixture(scope="session")
def reference(corpus_root, command, tmp_path_factory):
    """Texts of one run on one machine, by path relative to the output folder."""
    out = tmp_path_factory.mktemp("reference")
    subprocess.run([command, "-r", "--encoding=utf-8", "-o", str(out), str(corpus_root)],
                   check=True)
    return tree(out)
