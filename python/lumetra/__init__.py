"""RTF documents (and plain text) to text, with the reader of Lumetra Converter.

    >>> import lumetra
    >>> lumetra.to_text(rb"{\\rtf1 Hello\\par}")
    'Hello\\n'

Every function releases the GIL while it converts, so threads convert in parallel.
"""

import os
from dataclasses import dataclass
from typing import Optional, Union

from . import _lumetra

__all__ = ["to_text", "read", "convert", "convert_many", "Result", "Error", "IncompleteError",
           "__version__"]
__version__ = _lumetra.library_version

Source = Union[bytes, bytearray, memoryview, str, os.PathLike]

_ERROR_NAMES = {1: "argument", 2: "code page", 3: "read", 4: "output", 5: "memory",
                6: "state", 7: "internal"}
_EOLS = {"\n": _lumetra.LF, "\r\n": _lumetra.CRLF}


class Error(Exception):
    """A conversion that failed: `code` is the library's error number (see lumetra.h),
    `message` its reason. Files that cannot be opened or written raise OSError instead."""

    def __init__(self, code: int, message: str):
        super().__init__(message)
        self.code = code
        self.message = message
        self.kind = _ERROR_NAMES.get(code, "unknown")


@dataclass(frozen=True)
class Result:
    """What a conversion gave: the text (None for `convert`) and whether it carries all of
    the source."""

    text: Optional[str]
    # Read as plain text, some bytes could not be carried into the text (invalid in their
    # encoding, NUL, control characters): most likely no text at all.
    not_all_carried: bool
    # The RTF document ended before its last closing brace: a cut file, its rest lost.
    unterminated: bool
    # More than blanks followed the document's closing brace; they were not converted.
    trailing_content: bool

    @property
    def complete(self) -> bool:
        """The text carries the whole source."""
        return not (self.not_all_carried or self.unterminated or self.trailing_content)


class IncompleteError(Error):
    """Raised with strict=True when a text does not carry the whole source; `result` holds
    the text and what was missed."""

    def __init__(self, result: Result, source):
        missed = [name for name in ("not_all_carried", "unterminated", "trailing_content")
                  if getattr(result, name)]
        super().__init__(0, f"{source!r}: not all of the source is in the text "
                            f"({', '.join(missed)})")
        self.result = result


def _options(eol, final_eol, code_page, keep_notes):
    if eol not in _EOLS:
        raise ValueError(f"eol must be '\\n' or '\\r\\n', not {eol!r}")
    if not isinstance(code_page, int) or isinstance(code_page, bool):
        raise TypeError(f"code_page must be an int, not {type(code_page).__name__}")
    if not -2**31 <= code_page < 2**31:
        raise ValueError(f"code page {code_page} does not exist")
    return _EOLS[eol], bool(final_eol), code_page, bool(keep_notes)


def _path(p, what):
    if isinstance(p, (str, bytes, os.PathLike)):
        return os.fsencode(p)
    raise TypeError(f"{what} must be a path (str or os.PathLike), not {type(p).__name__}")


def _finish(ended, source, target=None, strict=False):
    error, outcome, errno, message, which, text = ended
    if errno:
        name = source if which == "source" else target
        raise OSError(errno, os.strerror(errno), os.fsdecode(name))
    if error:
        raise Error(error, message)
    result = Result(text, bool(outcome & _lumetra.NOT_ALL_CARRIED),
                    bool(outcome & _lumetra.UNTERMINATED),
                    bool(outcome & _lumetra.TRAILING_CONTENT))
    if strict and not result.complete:
        raise IncompleteError(result, source if target is None else os.fsdecode(source))
    return result


def read(source: Source, *, eol: str = "\n", final_eol: bool = True, code_page: int = 0,
         keep_notes: bool = True, strict: bool = False) -> Result:
    """Converts `source` (the document's bytes, or the path of a file) and returns its text
    with the outcome.

    eol: line ends, "\\n" or "\\r\\n". final_eol: a text that is not empty ends with one.
    code_page: Windows code page of plain text without a byte-order mark (0: the locale's
    character set). keep_notes: footnotes and endnotes after the body, their marks in it.
    strict: raise IncompleteError when the text does not carry the whole source."""
    opts = _options(eol, final_eol, code_page, keep_notes)
    if isinstance(source, (bytes, bytearray, memoryview)):
        view = memoryview(source)
        if not view.c_contiguous:
            raise ValueError("the document's bytes are not one contiguous block")
        ended = _lumetra.from_bytes(view.cast("B") if view.ndim != 1 or view.itemsize != 1
                                    else view, *opts)
        return _finish(ended, "<bytes>", strict=strict)
    path = _path(source, "source")
    return _finish(_lumetra.from_path(path, *opts), path, strict=strict)


def to_text(source: Source, *, eol: str = "\n", final_eol: bool = True, code_page: int = 0,
            keep_notes: bool = True, strict: bool = False) -> str:
    """The text of `source` (bytes or a path); see read() for the options."""
    return read(source, eol=eol, final_eol=final_eol, code_page=code_page,
                keep_notes=keep_notes, strict=strict).text


def convert(source, target, *, eol: str = "\n", final_eol: bool = True, code_page: int = 0,
            keep_notes: bool = True, strict: bool = False) -> Result:
    """Converts the file `source` into the UTF-8 text file `target`, streaming: memory stays
    small whatever the size. The target appears whole or not at all (written under a private
    name in its folder, then renamed over it). With strict=True an incomplete text raises
    IncompleteError after it was written."""
    opts = _options(eol, final_eol, code_page, keep_notes)
    src = _path(source, "source")
    dst = _path(target, "target")
    return _finish(_lumetra.to_file(src, dst, *opts), src, dst, strict=strict)


def convert_many(pairs, *, threads: int = 0, eol: str = "\n", final_eol: bool = True,
                 code_page: int = 0, keep_notes: bool = True, strict: bool = False) -> list:
    """Converts each (source, target) pair as convert() does, on `threads` threads of the
    library's own (0: one per processor) with the GIL released throughout. Returns a list in
    the order of `pairs`: for each, its Result, or the exception convert() would have raised
    for it (returned, not raised), so that one failure does not hide the others' outcomes."""
    opts = _options(eol, final_eol, code_page, keep_notes)
    if not isinstance(threads, int) or isinstance(threads, bool) or threads < 0:
        raise ValueError(f"threads must be a count of 0 or more, not {threads!r}")
    items = [(_path(s, "source"), _path(t, "target")) for s, t in pairs]
    ended = _lumetra.to_files(items, threads or os.cpu_count() or 1, *opts)
    results = []
    for (src, dst), e in zip(items, ended):
        try:
            results.append(_finish(e, src, dst, strict=strict))
        except Error as exc:
            results.append(exc)
        except OSError as exc:
            results.append(exc)
    return results
