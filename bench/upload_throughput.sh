#!/usr/bin/env bash
# Upload throughput of the transfer engine against the curl command-line tool, in the same run:
# a file of random bytes (200 MB unless SIZE_MB says otherwise) goes to a local pyftpdlib server
# by each of them in turn, ROUNDS times (default 5, each round starting with the other client);
# the median time of each counts. The files live in /dev/shm when it has room, so that the disk
# of a shared machine does not decide the figure.
# Goal: the engine reaches at least 90 % of curl's throughput.
#
#   bench/upload_throughput.sh [BUILD_FOLDER]     (default: build-release)
#
# The folder must hold bin/tidewright_upload_bench (target tidewright_upload_bench, built with
# TIDEWRIGHT_BENCH=ON). Both clients upload anonymously in passive mode without a proxy.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="$(cd "${1:-$ROOT/build-release}" && pwd)"
ENGINE="$BUILD/bin/tidewright_upload_bench"
SIZE_MB="${SIZE_MB:-200}"
ROUNDS="${ROUNDS:-5}"
[ -x "$ENGINE" ] || { echo "missing $ENGINE (build the target tidewright_upload_bench)" >&2; exit 1; }
command -v curl >/dev/null || { echo "missing the curl command-line tool" >&2; exit 1; }

SCRATCH="${TMPDIR:-/tmp}"
if [ -w /dev/shm ] && [ "$(df -Pm /dev/shm | awk 'NR == 2 { print $4 }')" -gt $((3 * SIZE_MB)) ]; then
  SCRATCH=/dev/shm
fi
WORK="$(mktemp -d "$SCRATCH/tidewright-upload-XXXXXX")"
SERVER=""
cleanup() {
  if [ -n "$SERVER" ]; then kill "$SERVER" 2>/dev/null || true; wait "$SERVER" 2>/dev/null || true; fi
  rm -rf "$WORK"
}
trap cleanup EXIT

mkdir "$WORK/root"
head -c "${SIZE_MB}M" /dev/urandom > "$WORK/upload.bin"
BYTES=$(stat -c %s "$WORK/upload.bin")
/usr/bin/python3 -u "$ROOT/tests/support/ftp_server.py" --root "$WORK/root" > "$WORK/port" 2> "$WORK/server.log" &
SERVER=$!
for _ in $(seq 100); do [ -s "$WORK/port" ] && break; sleep 0.05; done
PORT=$(head -n 1 "$WORK/port")
[ -n "$PORT" ] || { echo "the FTP server did not start: $(cat "$WORK/server.log")" >&2; exit 1; }

# Seconds one upload takes; the file must arrive whole.
upload_seconds() {
  local name=$1; shift
  local start end
  start=$(date +%s%N)
  "$@" > /dev/null
  end=$(date +%s%N)
  [ "$(stat -c %s "$WORK/root/$name")" = "$BYTES" ] || { echo "$name arrived incomplete" >&2; exit 1; }
  rm -f "$WORK/root/$name"
  awk -v ns=$((end - start)) 'BEGIN { printf "%.3f", ns / 1e9 }'
}

curl_times=()
engine_times=()
run_curl() { upload_seconds curl.bin curl -sS --noproxy '*' -T "$WORK/upload.bin" "ftp://127.0.0.1:$PORT/curl.bin"; }
run_engine() { upload_seconds engine.bin "$ENGINE" "$WORK/upload.bin" "ftp://127.0.0.1:$PORT/engine.bin"; }
for round in $(seq "$ROUNDS"); do
  if [ $((round % 2)) -eq 1 ]; then
    c=$(run_curl); e=$(run_engine)
  else
    e=$(run_engine); c=$(run_curl)
  fi
  echo "round $round: curl ${c} s, engine ${e} s"
  curl_times+=("$c")
  engine_times+=("$e")
done

median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }
c=$(median "${curl_times[@]}")
e=$(median "${engine_times[@]}")
awk -v bytes="$BYTES" -v c="$c" -v e="$e" 'BEGIN {
  mib = bytes / 1048576
  ratio = c / e
  printf "curl:   %.0f MiB/s (median %.3f s for %.0f MiB)\n", mib / c, c, mib
  printf "engine: %.0f MiB/s (median %.3f s)\n", mib / e, e
  printf "engine / curl: %.2f (goal >= 0.90) %s\n", ratio, (ratio >= 0.9 ? "met" : "MISSED")
}'
