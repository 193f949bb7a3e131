#!/usr/bin/env bash
# The server under load on this machine, in one run: signed requests per second per server core against
# the Ed25519 verify limit, requests per second with p50/p99 at 256 keep-alive clients (as fast as
# replies come, and at a fixed rate), and memory with 10,000 idle connections. Loopback only. Each step
# starts a fresh server, so what one step leaves behind (a pet shop grown to megabytes by its offers)
# does not set the next step's figures; SAME_SERVER=1 keeps one server for every step instead.
# Use a release build:
#   bench/server/run-load.sh [BUILD_DIR] [SERVER_BINARY]
# EXTRA_SERVER_FLAGS replaces the transport flags (for an older binary that lacks them), SKIP_IDLE=1
# leaves out the idle connections, SECONDS_PER_STEP and RATE change the steps, LOADGEN_THREADS the tool's
# threads (8: enough that its own queue does not show in the latencies of large replies).
set -euo pipefail
build=${1:-build/release}
server=${2:-$build/bin/pawmark-server}
loadgen=$build/bin/pawmark-loadgen
seconds=${SECONDS_PER_STEP:-10}
pid=
data=
stop_server() {
  if [ -n "$pid" ]; then
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  fi
  if [ -n "$data" ]; then rm -rf "$data"; fi
  pid=
  data=
}
trap stop_server EXIT

ulimit -n "$(ulimit -Hn)"
start_server() {
  data=$(mktemp -d /tmp/pawmark-load-XXXXXX)
  local flags=(--listen 127.0.0.1:0 --data "$data" --port-file "$data/port" --start-gem 1000000000
    --log-file none)
  if [ -z "${EXTRA_SERVER_FLAGS+x}" ]; then
    flags+=(--idle-timeout-ms 120000 --max-connections 20000)
  else
    # shellcheck disable=SC2206
    flags+=($EXTRA_SERVER_FLAGS)
  fi
  "$server" "${flags[@]}" >"$data/server.out" 2>&1 &
  pid=$!
  for _ in $(seq 200); do [ -s "$data/port" ] && break; sleep 0.05; done
  common=(--port "$(cat "$data/port")" --ca "$data/tls/ca.pem" --server-pid "$pid"
    --threads "${LOADGEN_THREADS:-8}")
}
# A fresh server for the next step, unless every step shares one.
next_step() {
  if [ -n "${SAME_SERVER:-}" ] && [ -n "$pid" ]; then return; fi
  stop_server
  start_server
}

next_step
echo "== signed requests per server core (64 clients, signed snack purchases, closed loop, $seconds s)"
"$loadgen" "${common[@]}" --clients 64 --seconds "$seconds" --mix snack --measure-verify || true
next_step
echo "== 256 keep-alive clients (the game mix, closed loop, $seconds s)"
"$loadgen" "${common[@]}" --clients 256 --seconds "$seconds" || true
next_step
echo "== 256 clients, open loop at ${RATE:-10000} actions/s ($seconds s)"
"$loadgen" "${common[@]}" --clients 256 --seconds "$seconds" --rate "${RATE:-10000}" || true
if [ -z "${SKIP_IDLE:-}" ]; then
  next_step
  echo "== 10,000 idle connections"
  "$loadgen" "${common[@]}" --clients 4 --seconds 2 --idle 10000 || true
fi
