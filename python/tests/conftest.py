"""Where the tests find the corpus and the command they compare the module with."""

import os
import shutil
import subprocess
from pathlib import Path

import pytest

CHECKOUT = Path(__file__).resolve().parents[2]


def _corpus():
    shared = os.environ.get("LC_SHARED_DIR") or str(CHECKOUT.parent / "shared")
    return Path(shared) / "corpus" / "public"


@pytest.fixture(scope="session")
def corpus():
    path = _corpus()
    if not path.is_dir():
        pytest.skip(f"no public corpus at {path}")
    return sorted(p for p in path.rglob("*") if p.suffix.lower() == ".rtf" and p.is_file())


@pytest.fixture(scope="session")
def command():
    """lumetra-convert: $LUMETRA_CONVERT, the default build's, or the one on PATH."""
    given = os.environ.get("LUMETRA_CONVERT")
    built = CHECKOUT / "build" / "default" / "src" / "cli" / "lumetra-convert"
    found = given or (str(built) if built.exists() else shutil.which("lumetra-convert"))
    if not found:
        pytest.fail("lumetra-convert not found: build it or set LUMETRA_CONVERT")
    return found


@pytest.fixture(scope="session")
def command_texts(corpus, command, tmp_path_factory):
    """The texts lumetra-convert writes for the corpus in one run, by source path."""
    root = _corpus()
    out = tmp_path_factory.mktemp("command")
    subprocess.run([command, "-r", "--encoding=utf-8", "-o", str(out), str(root)],
                   check=True, env={**os.environ, "LC_ALL": "C.UTF-8"})
    return {src: (out / src.relative_to(root)).with_suffix(".txt").read_text("utf-8")
            for src in corpus}
