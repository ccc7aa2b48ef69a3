#!/usr/bin/env bash
# Builds with AddressSanitizer and UndefinedBehaviorSanitizer (the asan preset, build-asan/) and
# runs the tests there: `sanitize.sh` the whole suite (before a release); `sanitize.sh core` only
# the core's and tidewright-cli's (the GUI off), as CI does.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$ROOT"
case "${1:-all}" in
  all) gui=ON ;;
  core) gui=OFF ;;
  *)
    echo "usage: $0 [all|core]" >&2
    exit 2
    ;;
esac
"$ROOT/scripts/install-deps.sh"
source "$ROOT/scripts/cmake-defaults.sh"
cmake --preset asan -DTIDEWRIGHT_GUI="$gui" "${CMAKE_DEFAULTS[@]}" >/dev/null
cmake --build --preset asan -j"$(nproc)"
ctest --preset asan -j"$(nproc)"
