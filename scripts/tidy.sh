#!/usr/bin/env bash
# Runs clang-tidy with .clang-tidy over the C++ sources. Arguments narrow it to paths (e.g.
# core/); the default is the shipped code, tests aside. `tidy.sh --changed BASE` checks only the
# sources that differ from the commit BASE (a changed header through the source beside it).
#
# The compile commands come from build-tidy/, configured without precompiled headers: clang
# can't read GCC's, and a source must compile with the includes it names; and with GCC's
# variable tracking on, since clang doesn't know the flag that turns it off.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$ROOT"
DEFAULT_PATHS=(core gui cli bench)

if [ "${1:-}" = "--changed" ]; then
  base="${2:?usage: $0 --changed BASE}"
  mapfile -t changed < <(git diff --name-only --diff-filter=d "$base" -- "${DEFAULT_PATHS[@]}" |
    grep -E '\.(cpp|h)$' || true)
  files=()
  for f in "${changed[@]}"; do
    f="${f%.*}.cpp"
    [ -f "$f" ] && files+=("$f")
  done
  if [ ${#files[@]} -eq 0 ]; then
    echo "clang-tidy: no changed source since $base"
    exit 0
  fi
  mapfile -t files < <(printf '%s\n' "${files[@]}" | sort -u)
else
  paths=("$@")
  [ ${#paths[@]} -gt 0 ] || paths=("${DEFAULT_PATHS[@]}")
  mapfile -t files < <(git ls-files -- "${paths[@]}" | grep '\.cpp$')
fi

cmake -S . -B build-tidy -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON \
  -DCMAKE_EXPORT_COMPILE_COMMANDS=ON -DTIDEWRIGHT_VAR_TRACKING=ON >/dev/null
cmake --build build-tidy --target tidewright_generated >/dev/null
echo "clang-tidy: ${#files[@]} files"
printf '%s\n' "${files[@]}" | xargs -P"$(nproc)" -n4 clang-tidy -p build-tidy --quiet
