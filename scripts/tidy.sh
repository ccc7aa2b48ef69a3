#!/usr/bin/env bash
# Runs clang-tidy with .clang-tidy over the C++ sources, using build/compile_commands.json.
# Arguments narrow it to paths (e.g. core/); the default is the shipped code, tests aside.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$ROOT"
[ -f build/compile_commands.json ] || ./scripts/build.sh
paths=("$@")
[ ${#paths[@]} -gt 0 ] || paths=(core gui cli bench)
mapfile -t files < <(git ls-files -- "${paths[@]}" | grep '\.cpp$')
printf '%s\n' "${files[@]}" | xargs -P"$(nproc)" -n4 clang-tidy -p build --quiet
