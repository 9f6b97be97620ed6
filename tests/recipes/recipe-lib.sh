# What the shell tests of the recipes share; source it after setting `convert` (lumetra-convert),
# `corpus` and `work` (a temporary folder of the test's own).

fail() { echo "$(basename "$0" .sh): $*" >&2; exit 1; }

# The documents in $work/docs: the corpus as it is where lumetra-convert places texts by their
# paths (--parents), else flattened with distinct names, which the recipes then need; their
# list in $work/list, their count in $count, one run's texts in $work/reference.
stage_corpus() {
  root="$work/docs"
  # The whole help is read before it is searched: grep -q would stop at the first match and,
  # under pipefail, the help cut short by it would read as a program without the option.
  if [[ "$("$convert" --help)" == *--parents* ]]; then
    cp -r "$corpus" "$root"
  else
    mkdir "$root"
    (cd "$corpus" && find . -type f -iname '*.rtf' -printf '%P\n') | while IFS= read -r rel; do
      cp "$corpus/$rel" "$root/${rel//\//--}"
    done
  fi
  (cd "$root" && find . -type f -iname '*.rtf' -printf '%P\n' | sort) > "$work/list"
  count="$(wc -l < "$work/list")"
  [ "$count" -gt 300 ] || fail "only $count documents in $corpus"
  "$convert" -r --encoding=utf-8 -o "$work/reference" "$root"
}

# Each file's identity and time, by path: a text converted again gets new ones.
stamps() { (cd "$1" && find . -type f -printf '%P %i %T@\n' | sort); }

# run_twice NAME OUTPUT COMMAND...: COMMAND (a recipe writing into OUTPUT) with one document
# away must fail naming it; with the document back it must convert that one alone, and the
# texts must then be one per document, equal to one run's.
run_twice() {
  local name="$1" out="$2" victim added
  shift 2
  victim="$(sed -n "$((count / 2))p" "$work/list")"
  mv "$root/$victim" "$work/aside"
  if "$@" > "$work/$name.log" 2>&1; then
    fail "$name: the run without $victim reported no failure"
  fi
  mv "$work/aside" "$root/$victim"
  grep -rqF "$victim" "$work/$name.log" "$work/$name.tasks" 2>/dev/null ||
    fail "$name: no failure names $victim: $(cat "$work/$name.log")"
  [ "$(find "$out" -type f | wc -l)" -eq "$((count - 1))" ] || fail "$name: not one text per other document"
  stamps "$out" > "$work/$name.before"
  "$@" > "$work/$name.log" 2>&1 || fail "$name: the second run failed: $(cat "$work/$name.log")"
  # Every text of the first run is the file it was; only the missing one was added.
  added="$(stamps "$out" | grep -cvxFf "$work/$name.before" || true)"
  [ "$added" -eq 1 ] || fail "$name: the second run converted $added files, not 1"
  diff -r "$work/reference" "$out" > "$work/$name.diff" ||
    fail "$name: texts differ from one run's: $(head -5 "$work/$name.diff")"
  echo "$(basename "$0" .sh): $name: $count documents, one text each, equal to one run's; the failed part ran again alone"
}
