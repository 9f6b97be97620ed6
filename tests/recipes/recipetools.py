"""Helpers of the recipes' tests: output trees compared, files' identities, the corpus as a
file list."""

from pathlib import Path

CHECKOUT = Path(__file__).resolve().parents[2]


def tree(folder: Path):
    return {str(p.relative_to(folder)): p.read_bytes()
            for p in folder.rglob("*") if p.is_file()}


def stamps(folder: Path):
    """Each file's identity and time: a file converted again gets new ones."""
    return {str(p.relative_to(folder)): (p.stat().st_ino, p.stat().st_mtime_ns)
            for p in folder.rglob("*") if p.is_file()}


def file_list(corpus_root: Path, path: Path):
    rels = sorted(str(p.relative_to(corpus_root)) for p in corpus_root.rglob("*")
                  if p.suffix.lower() == ".rtf" and p.is_file())
    path.write_text("".join(r + "\n" for r in rels), encoding="utf-8")
    return rels
