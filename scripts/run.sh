#!/usr/bin/env bash
# Builds the program and tidewright-cli (with only the packages they need) and starts Tidewright.
# Arguments are passed on (a feed file to open).
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$ROOT/scripts/build.sh" program
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "No graphical display found: showing the sample feed through tidewright-cli instead." >&2
  exec "$ROOT/build/bin/tidewright-cli" dump "$ROOT/samples/sample-feed.xml"
fi
exec "$ROOT/build/bin/tidewright" "$@"
