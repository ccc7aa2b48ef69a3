#!/usr/bin/env bash
# Configures and builds everything into build/ (program, command-line tool, tests, benchmarks).
# TIDEWRIGHT_WERROR=ON in the environment turns compiler warnings into errors.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$ROOT/scripts/install-deps.sh"
cmake -S "$ROOT" -B "$ROOT/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTIDEWRIGHT_WERROR="${TIDEWRIGHT_WERROR:-OFF}" >/dev/null
cmake --build "$ROOT/build" -j"$(nproc)"
