#!/usr/bin/env bash
# Installs the build into a temporary prefix and runs what was installed.
# Arguments: build folder, source folder, 1 when the GUI is built.
set -euo pipefail
build="$1"
source="$2"
gui="$3"
prefix="$(mktemp -d)"
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build" --prefix "$prefix" >/dev/null

fail() { echo "FAIL: $*" >&2; exit 1; }
for file in lib/tidewright/languages/de-de.lng lib/tidewright/languages/en-en.lng \
  "lib/tidewright/templates/HTML Tabelle.html" "lib/tidewright/templates/CSV Datei.csv"; do
  [ -f "$prefix/$file" ] || fail "$file is missing"
done

# Whole outputs are captured first: grep -q ending a pipe early would fail the writer.
version="$("$prefix/bin/tidewright-cli" --version)" || fail "tidewright-cli --version"
grep -q '^tidewright-cli ' <<<"$version" || fail "tidewright-cli --version: $version"
dump="$("$prefix/bin/tidewright-cli" dump "$source/samples/sample-feed.xml")" || fail "tidewright-cli dump"
grep -q '"accepted": *true' <<<"$dump" || fail "tidewright-cli dump of the sample feed"
# A shipped template is found by its name beside the installed program.
"$prefix/bin/tidewright-cli" export "HTML Tabelle" "$source/samples/sample-feed.xml" "$prefix/export.html" ||
  fail "tidewright-cli export through a shipped template"
grep -q '<table>' "$prefix/export.html" || fail "the export holds no table"

if [ "$gui" = 1 ]; then
  [ -f "$prefix/share/applications/tidewright.desktop" ] || fail "desktop entry missing"
  [ -f "$prefix/share/icons/hicolor/scalable/apps/tidewright.svg" ] || fail "icon missing"
  # A first start with a file that is no feed shows one message and ends. Under an English
  # locale the message comes from en-en.lng, so the program found its language files.
  home="$prefix/home"
  mkdir -p "$home/runtime" && chmod 700 "$home/runtime"
  echo "no feed" >"$home/note.txt"
  output="$(env -i PATH="$PATH" HOME="$home" XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" \
    XDG_CACHE_HOME="$home/cache" XDG_RUNTIME_DIR="$home/runtime" LC_ALL=C.UTF-8 LANG=C.UTF-8 \
    QT_QPA_PLATFORM=offscreen TIDEWRIGHT_TEST_UNATTENDED=1 \
    timeout 60 "$prefix/bin/tidewright" "$home/note.txt" 2>&1)" || fail "tidewright ended with an error: $output"
  grep -q 'This file is not a valid RSS feed.' <<<"$output" || fail "no English message: $output"
fi
echo "installed tree works"
