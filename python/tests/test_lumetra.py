"""The module against the command, from many threads, and with bad input."""

import errno
import os
import random
from concurrent.futures import ThreadPoolExecutor

import pytest

import lumetra


def test_corpus_texts_equal_the_commands(corpus, command_texts, tmp_path):
    assert len(corpus) > 300
    for src in corpus:
        expected = command_texts[src]
        assert lumetra.to_text(src) == expected, src
        assert lumetra.to_text(src.read_bytes()) == expected, src
        target = tmp_path / "t.txt"
        lumetra.convert(src, target)
        assert target.read_text("utf-8") == expected, src


def test_threads_at_once_give_what_one_gives(corpus, command_texts):
    work = corpus * 3
    with ThreadPoolExecutor(max_workers=8) as pool:
        texts = list(pool.map(lumetra.to_text, work))
    assert texts == [command_texts[src] for src in work]


def test_convert_many_gives_each_its_outcome(corpus, command_texts, tmp_path):
    cut = tmp_path / "cut.rtf"
    cut.write_bytes(b"{\\rtf1 cut")
    pairs = [(src, tmp_path / f"{i}.txt") for i, src in enumerate(corpus)]
    pairs += [(tmp_path / "missing.rtf", tmp_path / "m.txt"), (cut, tmp_path / "cut.txt")]
    results = lumetra.convert_many(pairs, threads=4)
    for (src, target), result in zip(pairs[:-2], results):
        assert isinstance(result, lumetra.Result), (src, result)
        assert target.read_text("utf-8") == command_texts[src], src
    assert isinstance(results[-2], FileNotFoundError)
    assert results[-1].unterminated and (tmp_path / "cut.txt").read_text() == "cut\n"
    assert isinstance(lumetra.convert_many([(cut, tmp_path / "c.txt")], strict=True)[0],
                      lumetra.IncompleteError)


NOTES = rb"{\rtf1\ansi Text\chftn{\footnote\chftn Note.}\par}"


@pytest.mark.parametrize("source, options, text", [
    (NOTES, {}, "Text[1]\n\n[1] Note.\n"),
    (NOTES, {"eol": "\r\n"}, "Text[1]\r\n\r\n[1] Note.\r\n"),
    (NOTES, {"keep_notes": False}, "Text\n"),
    (NOTES, {"keep_notes": False, "final_eol": False}, "Text"),
    (b"caf\xe9", {"code_page": 1252}, "caf\u00e9\n"),
    (bytearray(b"{\\rtf1 a}"), {}, "a\n"),
    (memoryview(b"xx{\\rtf1 a}")[2:], {}, "a\n"),
    (b"", {}, ""),
])
def test_options(source, options, text):
    assert lumetra.to_text(source, **options) == text


@pytest.mark.parametrize("source, missed", [
    (b"{\\rtf1 cut {\\b off", "unterminated"),
    (b"{\\rtf1 one}{\\rtf1 two}", "trailing_content"),
    (b"PK\x03\x04\x00\x00\x14\x00", "not_all_carried"),
])
def test_outcome_is_told_and_strict_raises(source, missed, tmp_path):
    result = lumetra.read(source)
    assert not result.complete and getattr(result, missed)
    with pytest.raises(lumetra.IncompleteError) as raised:
        lumetra.to_text(source, strict=True)
    assert raised.value.result == result and missed in str(raised.value)
    # A file written strictly is still written whole, then reported.
    src, target = tmp_path / "s.rtf", tmp_path / "s.txt"
    src.write_bytes(source)
    with pytest.raises(lumetra.IncompleteError):
        lumetra.convert(src, target, strict=True)
    assert target.read_text("utf-8") == result.text


@pytest.mark.parametrize("call, error", [
    (lambda: lumetra.to_text(42), TypeError),
    (lambda: lumetra.to_text(None), TypeError),
    (lambda: lumetra.to_text(b"x", eol="\r"), ValueError),
    (lambda: lumetra.to_text(b"x", code_page="1252"), TypeError),
    (lambda: lumetra.to_text(b"x", code_page=2**40), ValueError),
    (lambda: lumetra.to_text("/nonexistent/a.rtf"), FileNotFoundError),
    (lambda: lumetra.to_text("/"), IsADirectoryError),
    (lambda: lumetra.convert(b"{\\rtf1 a}", "/tmp/x.txt"), FileNotFoundError),
])
def test_bad_calls_raise_clear_errors(call, error):
    with pytest.raises(error):
        call()


def test_unknown_code_page_is_the_modules_error():
    with pytest.raises(lumetra.Error) as raised:
        lumetra.to_text(b"x", code_page=4242)
    assert raised.value.kind == "code page" and "4242" in str(raised.value)


def test_failed_convert_leaves_the_target_and_no_private_file(tmp_path):
    target = tmp_path / "t.txt"
    target.write_text("old")
    with pytest.raises(IsADirectoryError) as raised:
        lumetra.convert(tmp_path, target)
    assert raised.value.filename == str(tmp_path)
    assert target.read_text() == "old"
    missing = tmp_path / "no" / "t.txt"
    with pytest.raises(FileNotFoundError) as raised:
        lumetra.convert(__file__, missing)
    assert raised.value.errno == errno.ENOENT and raised.value.filename == str(missing)
    assert sorted(os.listdir(tmp_path)) == ["t.txt"]


def test_garbage_never_crashes():
    rng = random.Random(33)
    pieces = [b"{", b"}", b"\\", b"\\rtf1", b"\\bin", b"\\u-", b"\\'", b"9", b"\xff", b" ",
              b"\\*", b"{\\fonttbl", b"\\uc0", b"\\field", b"\x00"]
    for _ in range(300):
        blob = b"".join(rng.choice(pieces) for _ in range(rng.randrange(1, 400)))
        result = lumetra.read(blob)
        assert isinstance(result.text, str)
    assert lumetra.read(b"{\\rtf1" + b"{" * 200000 + b"deep").unterminated
