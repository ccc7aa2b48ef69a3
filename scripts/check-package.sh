#!/usr/bin/env bash
# Builds the Debian package (scripts/package.sh) and checks it: lintian, the AppStream data, the
# desktop entry, the manual pages, then the install test (tests/install/package_test.sh), which
# as root also installs the package with apt and removes it again. `check-package.sh BUILD` packs
# that build folder instead of making a Release build of its own.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
fail() { echo "FAIL: $*" >&2; exit 1; }

deb="$("$ROOT/scripts/package.sh" "$@")"
echo "package: $deb"
unpacked="$(mktemp -d)"
trap 'rm -rf "$unpacked"' EXIT
dpkg-deb -x "$deb" "$unpacked"
id="$(sed -n 's/^set(TIDEWRIGHT_APP_ID \(.*\))$/\1/p' "$ROOT/CMakeLists.txt")"
version="$(sed -n 's/^project(Tidewright VERSION \([0-9.]*\) .*/\1/p' "$ROOT/CMakeLists.txt")"

# The changelog is written by hand: its newest entry must be this version.
changelog_version="$(dpkg-parsechangelog -l "$ROOT/packaging/debian/changelog" -S Version)"
[ "$changelog_version" = "$version" ] ||
  fail "packaging/debian/changelog starts with $changelog_version, the project is $version"

# Neither errors nor warnings. Left as they are: the informational tags for the .comment
# section (CPack's strip keeps it) and for German words of the interface that the spelling
# list takes for misspelt English ("Programm", "Autor", "Assistent"...).
report="$(lintian --no-cfg --tag-display-limit 0 "$deb" 2>&1 | grep -v 'running with root privileges' || true)"
[ -z "$report" ] || echo "$report"
if grep -q '^[EW]: ' <<<"$report"; then
  fail "lintian reports errors or warnings"
fi

appstreamcli validate --no-net "$unpacked/usr/share/metainfo/$id.metainfo.xml"
# The same together with the desktop entry and the icons it names.
appstreamcli validate-tree --no-net "$unpacked"
desktop-file-validate "$unpacked/usr/share/applications/$id.desktop"
for page in "$unpacked"/usr/share/man/man1/*.1.gz; do
  warnings="$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null)"
  [ -z "$warnings" ] || fail "$(basename "$page"): $warnings"
done

system=()
[ "$(id -u)" -eq 0 ] && command -v apt-get >/dev/null && system=(--system)
bash "$ROOT/tests/install/package_test.sh" "${system[@]}" "$deb" "$ROOT"
echo "package checked"
