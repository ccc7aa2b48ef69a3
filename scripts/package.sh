#!/usr/bin/env bash
# Builds the Debian package: a Release build without tests and benchmarks into build-package/,
# installed under /usr and packed by CPack. Prints the path of the .deb (the build's output goes
# to standard error).
# Compiler and linker flags are Debian's (dpkg-buildflags, with every hardening feature).
# `package.sh BUILD` packs an existing build folder instead (CI packs the one its tests ran in).
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
if [ $# -gt 0 ]; then
  BUILD="$(cd "$1" && pwd)"
  rm -f "$BUILD"/tidewright_*.deb
  (cd "$BUILD" && cpack -G DEB >/dev/null)
  ls "$BUILD"/tidewright_*.deb
  exit 0
fi
BUILD="$ROOT/build-package"

export DEB_BUILD_MAINT_OPTIONS=hardening=+all
# CMake reads CFLAGS, CXXFLAGS and LDFLAGS from the environment, but not CPPFLAGS.
CPPFLAGS="$(dpkg-buildflags --get CPPFLAGS)"
export CFLAGS="$(dpkg-buildflags --get CFLAGS) $CPPFLAGS"
export CXXFLAGS="$(dpkg-buildflags --get CXXFLAGS) $CPPFLAGS"
export LDFLAGS="$(dpkg-buildflags --get LDFLAGS)"

cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_INSTALL_LIBDIR=lib \
  -DTIDEWRIGHT_TESTS=OFF -DTIDEWRIGHT_BENCH=OFF >/dev/null
cmake --build "$BUILD" -j"$(nproc)" >&2
rm -f "$BUILD"/tidewright_*.deb
(cd "$BUILD" && cpack -G DEB >/dev/null)
ls "$BUILD"/tidewright_*.deb
