#!/usr/bin/env bash
# Pictures of the options window and the new-feed wizard in German and English, made on Qt's
# offscreen platform, into docs/screenshots/ (or the folder given).
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$ROOT"
OUT="${1:-$ROOT/docs/screenshots}"
if [ ! -f build/CMakeCache.txt ]; then
  cmake -S . -B build
fi
cmake --build build --target tidewright-screenshots -j"$(nproc)"
QT_QPA_PLATFORM=offscreen build/bin/tidewright-screenshots "$OUT"
