#!/usr/bin/env bash
# Every text of the window's sources has a finished German translation: lupdate takes the
# sources into a copy of the German .ts, which must then hold nothing unfinished.
# Usage: translation_complete_test.sh LUPDATE SOURCE-ROOT
set -euo pipefail
lupdate="$1"
root="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp "$root/data/translations/lumetra-converter_de.ts" "$work/de.ts"
(cd "$root" && "$lupdate" -silent -no-obsolete -locations none -I src src/ui -ts "$work/de.ts") \
  2>/dev/null
untranslated="$(grep -B2 'type="unfinished"' "$work/de.ts" | sed -n 's|.*<source>\(.*\)</source>|\1|p' || true)"
if [ -n "$untranslated" ]; then
  echo "FAIL: texts without a German translation (cmake --build <dir> --target lc_update_translations, then translate):" >&2
  echo "$untranslated" >&2
  exit 1
fi
echo "German translation complete: $(grep -c '<message' "$work/de.ts") texts"
