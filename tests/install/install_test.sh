#!/usr/bin/env bash
# Installs the build into a temporary prefix and runs what was installed.
# Arguments: build folder, source folder, 1 when the GUI is built.
set -euo pipefail
build="$1"
source="$2"
gui="$3"
prefix="$(mktemp -d)"
first=
# A program still running when a check fails is ended with the test.
trap 'if [ -n "$first" ]; then kill "$first" 2>/dev/null || true; fi; rm -rf "$prefix"' EXIT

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

# Messages follow the locale: under an English one they come from en-en.lng beside the program.
refused="$(LC_ALL=C.UTF-8 "$prefix/bin/tidewright-cli" dump "$source/README.md" 2>&1 >/dev/null)" || true
grep -q 'This file is not a valid RSS feed.' <<<"$refused" || fail "no English message: $refused"

if [ "$gui" = 1 ]; then
  [ -f "$prefix/share/applications/tidewright.desktop" ] || fail "desktop entry missing"
  [ -f "$prefix/share/icons/hicolor/scalable/apps/tidewright.svg" ] || fail "icon missing"
  # The installed program starts (not for the first time, which would ask about the file types),
  # takes a second start's file from its event loop, the window shown by then, and ends on a
  # termination request, saving its workspace.
  home="$prefix/home"
  data="$home/data/Morvane/Tidewright"
  mkdir -p "$home/runtime" "$data" && chmod 700 "$home/runtime"
  echo '<Tidewright><FeedList/></Tidewright>' >"$data/Tidewright.config"
  environment=(PATH="$PATH" HOME="$home" XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config"
    XDG_CACHE_HOME="$home/cache" XDG_RUNTIME_DIR="$home/runtime" LC_ALL=C.UTF-8 LANG=C.UTF-8
    QT_QPA_PLATFORM=offscreen)
  (exec env -i "${environment[@]}" "$prefix/bin/tidewright" >"$home/first.log" 2>&1) &
  first=$!
  for _ in $(seq 600); do
    [ -S "$home/runtime/TidewrightApp" ] && break
    kill -0 "$first" 2>/dev/null || fail "tidewright ended at start: $(cat "$home/first.log")"
    sleep 0.1
  done
  [ -S "$home/runtime/TidewrightApp" ] || fail "tidewright never listened for a second start"
  env -i "${environment[@]}" timeout 60 "$prefix/bin/tidewright" "$source/samples/sample-feed.xml" ||
    fail "the second start failed"
  kill -TERM "$first"
  status=0
  wait "$first" || status=$?
  first=
  [ "$status" = 0 ] || fail "tidewright ended with $status: $(cat "$home/first.log")"
  grep -q '<Settings' "$data/Tidewright.config" || fail "the workspace was not saved"
fi
echo "installed tree works"
