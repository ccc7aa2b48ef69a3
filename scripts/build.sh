#!/usr/bin/env bash
# Configures and builds into build/. `build.sh` builds everything (program, command-line tool,
# tests, benchmarks) after installing every package group; `build.sh program` only the program
# and tidewright-cli, with only the packages that building and running need.
# TIDEWRIGHT_WERROR=ON in the environment turns compiler warnings into errors.
# A new build/ uses Ninja; one configured before with another generator keeps it. ccache, when
# installed, compiles through its cache.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="$ROOT/build"
what="${1:-all}"
case "$what" in
  all)
    "$ROOT/scripts/install-deps.sh"
    options=(-DTIDEWRIGHT_TESTS=ON -DTIDEWRIGHT_BENCH=ON)
    targets=(all)
    ;;
  program)
    "$ROOT/scripts/install-deps.sh" run
    options=(-DTIDEWRIGHT_TESTS=OFF -DTIDEWRIGHT_BENCH=OFF)
    targets=(tidewright tidewright-cli runtime_files)
    ;;
  *)
    echo "usage: $0 [all|program]" >&2
    exit 2
    ;;
esac

source "$ROOT/scripts/cmake-defaults.sh"
cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTIDEWRIGHT_WERROR="${TIDEWRIGHT_WERROR:-OFF}" "${CMAKE_DEFAULTS[@]}" "${options[@]}" >/dev/null
cmake --build "$BUILD" -j"$(nproc)" --target "${targets[@]}"
