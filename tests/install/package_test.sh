#!/usr/bin/env bash
# Checks the Debian package: unpacked into a temporary root, its tree runs as an installed one
# does (check_installed.sh), holds no tests or benchmarks, registers its MIME type and completes
# tidewright-cli's arguments. With --system (as root, on a throw-away machine such as CI) the
# package is also installed with apt, which pulls its dependencies and runs the triggers, checked
# there and removed again unless it had been installed before.
# Arguments: [--system] the .deb, the source folder.
set -euo pipefail
system=0
if [ "${1:-}" = --system ]; then
  system=1
  shift
fi
deb="$(realpath "$1")"
source="$2"
here="$(dirname "${BASH_SOURCE[0]}")"
root="$(mktemp -d)"
trap 'rm -rf "$root"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

id="$(sed -n 's/^set(TIDEWRIGHT_APP_ID \(.*\))$/\1/p' "$source/CMakeLists.txt")"
[ -n "$id" ] || fail "no TIDEWRIGHT_APP_ID in CMakeLists.txt"
dpkg-deb -x "$deb" "$root"
bash "$here/check_installed.sh" "$root/usr" "$source" 1 "$id"

# The version of the package is the programs'.
package_version="$(dpkg-deb -f "$deb" Version)"
[ "$("$root/usr/bin/tidewright-cli" --version)" = "tidewright-cli $package_version" ] ||
  fail "the package's version $package_version is not the program's"

# Only what a user runs or reads: nothing of the tests, the benchmarks or the build tools.
contents="$(dpkg-deb -c "$deb" | awk '{print $6}')"
if grep -Ei 'test|bench|screenshot|gtest|\.a$|\.h$|cmake' <<<"$contents"; then
  fail "the package holds files of the build or the tests"
fi
for page in tidewright tidewright-cli; do
  [ -f "$root/usr/share/man/man1/$page.1.gz" ] || fail "manual page $page(1) missing"
done

# The MIME package recognises a feed by its content: one without a name extension whose root
# element comes after more than the 256 bytes the shared definition looks at.
feed="$root/feed-without-extension"
printf '<?xml version="1.0"?>\n<!-- %0300d -->\n<rss\n version="2.0"><channel/></rss>\n' 0 >"$feed"
content_type() { gio info -a standard::content-type "$1" | sed -n 's/^ *standard::content-type: //p'; }
mime="$root/mime"
mkdir -p "$mime/mime/packages"
cp /usr/share/mime/packages/freedesktop.org.xml "$root/usr/share/mime/packages/$id.xml" "$mime/mime/packages/"
XDG_DATA_DIRS="$mime" update-mime-database "$mime/mime"
grep -qx ' rss application/rss+xml' "$mime/mime/XMLnamespaces" || fail "no root element rule for RSS"
type="$(XDG_DATA_HOME="$root/none" XDG_DATA_DIRS="$mime" content_type "$feed")"
[ "$type" = application/rss+xml ] || fail "a feed without extension is taken for $type"

# The bash completion offers the commands, for export the installed templates by name, and the
# formats of convert.
completion="$(PATH="$root/usr/bin:$PATH" bash -c '
  source /usr/share/bash-completion/bash_completion
  source "$1"
  complete_words() {
    COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); COMP_LINE="$*"; COMP_POINT=${#COMP_LINE}; COMPREPLY=()
    _tidewright_cli tidewright-cli "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}" 2>/dev/null
    printf "%s|" "${COMPREPLY[@]}"; echo
  }
  complete_words tidewright-cli ""
  complete_words tidewright-cli export HTML
  complete_words tidewright-cli upload feed.xml --im
  complete_words tidewright-cli convert feed.xml --to ""
' _ "$root/usr/share/bash-completion/completions/tidewright-cli")"
expected='dump|repair|convert|validate|export|upload|enclosure|help|
HTML Tabelle|HTML Webseite|
--images|--image-folder|
atom|jsonfeed|'
[ "$completion" = "$expected" ] || fail "bash completion offered: $completion"

if [ "$system" = 1 ]; then
  installed_before="$(dpkg-query -W -f='${Status}' tidewright 2>/dev/null || true)"
  export DEBIAN_FRONTEND=noninteractive
  apt-get install -y -qq "$deb" >/dev/null
  if [ "$installed_before" != "install ok installed" ]; then
    trap 'apt-get purge -y -qq tidewright >/dev/null; rm -rf "$root"' EXIT
  fi
  bash "$here/check_installed.sh" /usr "$source" 1 "$id"
  # shared-mime-info's trigger compiled the MIME package into the system's database.
  type="$(content_type "$feed")"
  [ "$type" = application/rss+xml ] || fail "installed: a feed without extension is taken for $type"
  grep -q "^application/rss+xml=.*$id.desktop" /usr/share/applications/mimeinfo.cache ||
    fail "installed: the desktop entry is not in the MIME cache"
fi
echo "package works"
