"""Fixtures of the recipes' tests: the corpus and the single-machine run's texts."""

import subprocess
import sys

import pytest

from recipetools import CHECKOUT, tree

# The corpus and the command are found as the module's tests find them.
sys.path.insert(0, str(CHECKOUT / "tests"))
from lumetra_fixtures import command, corpus_root  # noqa: E402,F401


@pytest.fixture(scope="session")
def reference(corpus_root, command, tmp_path_factory):
    """Texts of one run on one machine, by path relative to the output folder."""
    out = tmp_path_factory.mktemp("reference")
    subprocess.run([command, "-r", "--encoding=utf-8", "-o", str(out), str(corpus_root)],
                   check=True)
    return tree(out)
