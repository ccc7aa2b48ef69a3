#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ (clang, AddressSanitizer and UndefinedBehaviorSanitizer,
# the core only) into build-fuzz/ and runs them one after the other, each for SECONDS (default
# 60; for a long run give hours: scripts/fuzz.sh 7200). TARGETs narrow the run (rss_reader,
# archive_reader, master_config, language_file, date_text, version_file, template_substitution,
# transfer_format, feed_validator, html_sanitizer, media_file).
#
# Each target starts from our own fixtures and the corpus it grew before
# (build-fuzz/corpus/<target>/). A crash, a leak, a sanitizer report, a broken invariant or an
# input that takes over FUZZ_TIMEOUT seconds (default 10) is a finding: the input is kept as
# build-fuzz/findings/<target>/..., the run goes on with the next target, and the script fails
# at the end. Turn each finding into a regression test.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
SECONDS_EACH="${1:-60}"
shift || true
ALL=(rss_reader archive_reader master_config language_file date_text version_file template_substitution
  transfer_format feed_validator html_sanitizer)
TARGETS=("$@")
[ ${#TARGETS[@]} -gt 0 ] || TARGETS=("${ALL[@]}")
BUILD="$ROOT/build-fuzz"

source "$ROOT/scripts/cmake-defaults.sh"
CC=clang CXX=clang++ cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTIDEWRIGHT_FUZZ=ON \
  -DTIDEWRIGHT_GUI=OFF -DTIDEWRIGHT_TESTS=OFF -DTIDEWRIGHT_BENCH=OFF "${CMAKE_DEFAULTS[@]}" >/dev/null
cmake --build "$BUILD" -j"$(nproc)" --target fuzz_targets >/dev/null

# Seeds: folders of our fixtures; a dictionary where the format has words worth knowing.
seeds_of() {
  case "$1" in
    rss_reader | archive_reader | feed_validator)
      seeds=("$ROOT/tests/data/feed" "$ROOT/tests/data/cli" "$ROOT/tests/data/workspace" "$ROOT/samples") ;;
    master_config) seeds=("$ROOT/tests/data/app") ;;
    language_file) seeds=("$ROOT/resources/languages" "$ROOT/tests/data/app") ;;
    template_substitution | html_sanitizer) seeds=("$ROOT/resources/templates" "$ROOT/fuzz/seeds/$1") ;;
    *) seeds=("$ROOT/fuzz/seeds/$1") ;;
  esac
  case "$1" in
    rss_reader | archive_reader | feed_validator) dict="$ROOT/fuzz/rss.dict" ;;
    master_config | language_file | date_text | template_substitution | html_sanitizer) dict="$ROOT/fuzz/$1.dict" ;;
    *) dict="" ;;
  esac
}

failed=()
total=0
for target in "${TARGETS[@]}"; do
  corpus="$BUILD/corpus/$target"
  findings="$BUILD/findings/$target"
  mkdir -p "$corpus" "$findings"
  options=(-max_total_time="$SECONDS_EACH" -timeout="${FUZZ_TIMEOUT:-10}" -print_final_stats=1
    -artifact_prefix="$findings/")
  seeds_of "$target"
  [ -z "$dict" ] || options+=(-dict="$dict")
  log="$BUILD/$target.log"
  if "$BUILD/bin/fuzz_$target" "${options[@]}" "$corpus" "${seeds[@]}" >"$log" 2>&1; then
    status=ok
  else
    status=FINDING
    failed+=("$target")
  fi
  runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)"
  runs="${runs:-0}"
  total=$((total + runs))
  printf '%-22s %12s executions  %s\n' "$target" "$runs" "$status"
done
printf '%-22s %12s executions\n' total "$total"

if [ ${#failed[@]} -gt 0 ]; then
  echo "Findings in: ${failed[*]} (inputs in $BUILD/findings/, output in $BUILD/<target>.log)" >&2
  exit 1
fi
