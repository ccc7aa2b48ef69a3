#!/usr/bin/env bash
# Runs what an installation put under a prefix (a `cmake --install` prefix, or the usr/ of an
# unpacked or installed package) and checks the files a desktop needs.
# Arguments: prefix, source folder, 1 when the GUI is built, the application id.
set -euo pipefail
prefix="$1"
source="$2"
gui="$3"
id="$4"
scratch="$(mktemp -d)"
first=
# A program still running when a check fails is ended with the test.
trap 'if [ -n "$first" ]; then kill "$first" 2>/dev/null || true; fi; rm -rf "$scratch"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }
for file in lib/tidewright/languages/de-de.lng lib/tidewright/languages/en-en.lng \
  "lib/tidewright/templates/HTML Tabelle.html" "lib/tidewright/templates/CSV Datei.csv" \
  share/bash-completion/completions/tidewright-cli share/doc/tidewright/copyright; do
  [ -f "$prefix/$file" ] || fail "$file is missing"
done

# Whole outputs are captured first: grep -q ending a pipe early would fail the writer.
version="$("$prefix/bin/tidewright-cli" --version)" || fail "tidewright-cli --version"
[[ $version =~ ^tidewright-cli\ ([0-9.]+)$ ]] || fail "tidewright-cli --version: $version"
number="${BASH_REMATCH[1]}"
dump="$("$prefix/bin/tidewright-cli" dump "$source/samples/sample-feed.xml")" || fail "tidewright-cli dump"
grep -q '"accepted": *true' <<<"$dump" || fail "tidewright-cli dump of the sample feed"
# A shipped template is found by its name beside the installed program.
"$prefix/bin/tidewright-cli" export "HTML Tabelle" "$source/samples/sample-feed.xml" "$scratch/export.html" ||
  fail "tidewright-cli export through a shipped template"
grep -q '<table>' "$scratch/export.html" || fail "the export holds no table"
# Messages follow the locale: under an English one they come from en-en.lng beside the program.
refused="$(LC_ALL=C.UTF-8 "$prefix/bin/tidewright-cli" dump "$source/README.md" 2>&1 >/dev/null)" || true
grep -q 'This file is not a valid RSS feed.' <<<"$refused" || fail "no English message: $refused"

if [ "$gui" = 1 ]; then
  share="$prefix/share"
  for file in "applications/$id.desktop" "metainfo/$id.metainfo.xml" "mime/packages/$id.xml" \
    "icons/hicolor/scalable/apps/$id.svg"; do
    [ -f "$share/$file" ] || fail "$file is missing"
  done
  for size in 16 22 24 32 48 64 128 256; do
    [ -f "$share/icons/hicolor/${size}x$size/apps/$id.png" ] || fail "the ${size}px icon is missing"
  done
  grep -qx "Icon=$id" "$share/applications/$id.desktop" || fail "the desktop entry names another icon"
  grep -q "<release version=\"$number\"" "$share/metainfo/$id.metainfo.xml" ||
    fail "the AppStream data does not name version $number"

  # Without any display: the version is printed before Qt starts.
  gui_version="$(env -i PATH="$PATH" "$prefix/bin/tidewright" --version)" || fail "tidewright --version"
  [ "$gui_version" = "tidewright $number" ] || fail "tidewright --version: $gui_version"

  # The installed program, found on PATH as the desktop entry's Exec line names it, starts (not
  # for the first time, which would ask about the file types), takes a second start's file from
  # its event loop, the window shown by then, and ends on a termination request, saving its
  # workspace.
  exec_line="$(sed -n 's/^Exec=//p' "$share/applications/$id.desktop")"
  [[ $exec_line == "tidewright %f" ]] || fail "unexpected Exec line: $exec_line"
  program="${exec_line%% *}"
  home="$scratch/home"
  data="$home/data/Morvane/Tidewright"
  mkdir -p "$home/runtime" "$data" && chmod 700 "$home/runtime"
  echo '<Tidewright><FeedList/></Tidewright>' >"$data/Tidewright.config"
  environment=(PATH="$prefix/bin:$PATH" HOME="$home" XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config"
    XDG_CACHE_HOME="$home/cache" XDG_RUNTIME_DIR="$home/runtime" LC_ALL=C.UTF-8 LANG=C.UTF-8
    QT_QPA_PLATFORM=offscreen)
  # Under the sanitizers the program keeps their settings (the leak suppressions of the libraries).
  for name in ASAN_OPTIONS LSAN_OPTIONS UBSAN_OPTIONS; do
    if [ -n "${!name:-}" ]; then environment+=("$name=${!name}"); fi
  done
  (exec env -i "${environment[@]}" "$program" >"$home/first.log" 2>&1) &
  first=$!
  for _ in $(seq 600); do
    [ -S "$home/runtime/TidewrightApp" ] && break
    kill -0 "$first" 2>/dev/null || fail "tidewright ended at start: $(cat "$home/first.log")"
    sleep 0.1
  done
  [ -S "$home/runtime/TidewrightApp" ] || fail "tidewright never listened for a second start"
  env -i "${environment[@]}" timeout 60 "$program" "$source/samples/sample-feed.xml" ||
    fail "the second start failed"
  kill -TERM "$first"
  status=0
  wait "$first" || status=$?
  first=
  [ "$status" = 0 ] || fail "tidewright ended with $status: $(cat "$home/first.log")"
  grep -q '<Settings' "$data/Tidewright.config" || fail "the workspace was not saved"
fi
echo "installed tree works"
