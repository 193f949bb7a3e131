#!/usr/bin/env bash
# Plays Pawmark: installs what is missing, builds the release preset, starts a local pawmark-server
# (its data and a sandbox store key kept under $XDG_DATA_HOME/pawmark-local, so a second run finds the
# same accounts and cats) and opens the game against it. The server stops when the game quits.
#
#   ./play.sh                        play in a window against the local server
#   ./play.sh --player 2             a second local player (own data folder) on the same local server;
#                                    joins the server of a running ./play.sh, or starts one
#   ./play.sh --server HOST:PORT [--ca-file FILE]
#                                    play against a remote server (no local server is started)
#   ./play.sh --headless --script FILE
#                                    no window: the scripted client (pawmark-bot) plays FILE
#   ./play.sh --headless             the game without a window or sound
#   ./play.sh --build-dir DIR        use the programs already built in DIR (skips install and build)
#   ./play.sh ... -- FLAGS           further flags for pawmark (see pawmark --help)
set -euo pipefail

source_dir="$(cd "$(dirname "$0")" && pwd)"
player=1
remote=""
remote_ca=""
headless=0
script=""
build_dir=""
extra=()

usage() { awk 'NR > 1 && /^#/ { sub(/^# ?/, ""); print; next } NR > 1 { exit }' "$0"; }
die() {
  echo "play.sh: $*" >&2
  exit 2
}

while [ $# -gt 0 ]; do
  case "$1" in
    --player) [ $# -ge 2 ] || die "--player needs a number"; player="$2"; shift 2 ;;
    --server) [ $# -ge 2 ] || die "--server needs HOST:PORT"; remote="$2"; shift 2 ;;
    --ca-file) [ $# -ge 2 ] || die "--ca-file needs a file"; remote_ca="$2"; shift 2 ;;
    --headless) headless=1; shift ;;
    --script) [ $# -ge 2 ] || die "--script needs a file"; script="$2"; headless=1; shift 2 ;;
    --build-dir) [ $# -ge 2 ] || die "--build-dir needs a folder"; build_dir="$2"; shift 2 ;;
    -h | --help) usage; exit 0 ;;
    --) shift; extra=("$@"); break ;;
    *) die "unknown argument \"$1\" (see --help)" ;;
  esac
done
[[ "$player" =~ ^[1-9][0-9]*$ ]] || die "--player needs a number from 1"
if [ -n "$remote" ] && ! [[ "$remote" =~ ^[^:]+:[0-9]+$ ]]; then die "--server needs HOST:PORT"; fi
if [ -n "$script" ] && [ ! -r "$script" ]; then die "cannot read the script $script"; fi
[ -n "$script" ] && script="$(cd "$(dirname "$script")" && pwd)/$(basename "$script")"

if [ "$headless" -eq 0 ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "play.sh: no display (DISPLAY and WAYLAND_DISPLAY are unset); use ./play.sh --headless [--script FILE]," \
    "or render a picture with ${build_dir:-build/release}/bin/pawmark --screenshot shot.png --frames 240" >&2
  exit 2
fi

if [ -z "$build_dir" ]; then
  bash "$source_dir/scripts/install-deps.sh"
  build_dir="$source_dir/build/release"
  build_log="$build_dir/play-build.log"
  mkdir -p "$build_dir"
  echo "play.sh: building the release preset (log: $build_log)"
  if ! (cd "$source_dir" && cmake --preset release && cmake --build --preset release -j "$(nproc)" \
    --target pawmark pawmark-server pawmark-bot pawmark-storekey tabbyvale) >"$build_log" 2>&1; then
    tail -n 30 "$build_log" >&2
    die "the build failed (the whole log: $build_log)"
  fi
fi
bin="$(cd "$build_dir" && pwd)/bin"
for program in pawmark pawmark-server pawmark-bot pawmark-storekey; do
  [ -x "$bin/$program" ] || die "$bin/$program is missing"
done

# The client program and its flags for this player.
client_args=()
if [ -n "$script" ]; then
  client=("$bin/pawmark-bot" --script "$script")
else
  client=("$bin/pawmark")
  [ "$headless" -eq 1 ] && client+=(--headless)
fi

if [ -n "$remote" ]; then
  # A remote server knows nothing of the local store key; its accounts live in the usual data folder.
  client_args+=(--server-host "${remote%:*}" --server-port "${remote##*:}")
  [ -n "$remote_ca" ] && client_args+=(--ca-file "$remote_ca")
  exec "${client[@]}" "${client_args[@]}" "${extra[@]}"
fi

umask 077
local_dir="${XDG_DATA_HOME:-$HOME/.local/share}/pawmark-local"
server_dir="$local_dir/server"
mkdir -p -m 700 "$local_dir" "$server_dir"
store_key="$local_dir/store.key"
if [ ! -s "$store_key" ]; then
  "$bin/pawmark-storekey" >"$store_key.tmp"
  mv "$store_key.tmp" "$store_key"
fi
store_public="$(sed -n 's/^public_key: //p' "$store_key")"
[ -n "$store_public" ] || die "the store key $store_key has no public key line"

ca_file="$server_dir/tls/ca.pem"
# shellcheck source=scripts/local-server.sh
. "$source_dir/scripts/local-server.sh"
healthy() { local_server_healthy "$ca_file" "$1"; }

# A server of a running ./play.sh (another local player) is joined, never started twice on one data folder.
server_pid=""
local_server_pid=""
port=""
if [ -f "$local_dir/server.pid" ] && [ -f "$local_dir/server.port" ]; then
  running_pid="$(cat "$local_dir/server.pid")"
  running_port="$(cat "$local_dir/server.port")"
  if kill -0 "$running_pid" 2>/dev/null && healthy "$running_port"; then
    port="$running_port"
    echo "play.sh: joining the local server on port $port"
  fi
fi

stop_server() {
  # A server this run started (also one still starting); a joined one is left running.
  server_pid="${server_pid:-$local_server_pid}"
  [ -n "$server_pid" ] || return 0
  local_server_stop "$server_pid"
  rm -f "$local_dir/server.pid" "$local_dir/server.port"
  server_pid=""
}
# Ctrl-C or a stop signal ends the game first; the server stops when this script ends.
client_pid=""
stop_client() { [ -z "$client_pid" ] || kill -TERM "$client_pid" 2>/dev/null || true; }
trap stop_server EXIT
trap stop_client INT TERM

if [ -z "$port" ]; then
  port_file="$local_dir/server.port.new"
  local_server_start "$bin/pawmark-server" "$local_dir/server.out" "$port_file" "$ca_file" \
    --data "$server_dir" --store-public-key "$store_public"
  server_pid="$local_server_pid"
  port="$local_server_port"
  mv "$port_file" "$local_dir/server.port"
  echo "$server_pid" >"$local_dir/server.pid"
  echo "play.sh: local server on port $port (pid $server_pid, data in $server_dir)"
fi

client_args+=(--server-host localhost --server-port "$port" --ca-file "$ca_file"
  --store-key-file "$store_key" --data-dir "$local_dir/player$player")
# In the background so that a signal reaches the trap at once, not only after the game has ended.
"${client[@]}" "${client_args[@]}" "${extra[@]}" &
client_pid=$!
status=0
while :; do
  wait "$client_pid" && status=0 || status=$?
  kill -0 "$client_pid" 2>/dev/null || break
done
client_pid=""
exit "$status"
