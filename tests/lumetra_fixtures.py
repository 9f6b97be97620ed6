"""The fixtures that the module's tests and the recipes' tests share: the public corpus and the
lumetra-convert they compare with. A conftest imports them to have them."""

import os
import shutil
from pathlib import Path

import pytest

CHECKOUT = Path(__file__).resolve().parents[1]


@pytest.fixture(scope="session")
def corpus_root():
    """The public corpus: under $LC_SHARED_DIR, else in the shared folder beside the checkout."""
    shared = os.environ.get("LC_SHARED_DIR") or str(CHECKOUT.parent / "shared")
    root = Path(shared) / "corpus" / "public"
    if not root.is_dir():
        pytest.skip(f"no public corpus at {root}")
    return root


@pytest.fixture(scope="session")
def command():
    """lumetra-convert: $LUMETRA_CONVERT, the default build's, or the one on PATH."""
    given = os.environ.get("LUMETRA_CONVERT")
    built = CHECKOUT / "build" / "default" / "src" / "cli" / "lumetra-convert"
    found = given or (str(built) if built.exists() else shutil.which("lumetra-convert"))
    if not found:
        pytest.fail("lumetra-convert not found: build it or set LUMETRA_CONVERT")
    return found
