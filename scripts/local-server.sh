# Starting and stopping a local pawmark-server, shared by play.sh and scripts/screenshots.sh (sourced,
# not run). The caller defines die MESSAGE (prints and exits).

# local_server_healthy CA_FILE PORT: the server on PORT answers its health check over its own CA.
local_server_healthy() {
  [ -s "$1" ] && curl -fsS --max-time 2 --cacert "$1" "https://localhost:$2/healthz" >/dev/null 2>&1
}

# local_server_start SERVER LOG PORT_FILE CA_FILE [SERVER FLAGS...]: starts SERVER on a free loopback
# port with its output appended to LOG and waits (up to 30 s) for its health check. Sets
# local_server_pid (at once, so an exit trap can stop it) and local_server_port; when the server stops or
# never answers it prints the end of LOG and dies naming LOG.
local_server_start() {
  local server="$1" log="$2" port_file="$3" ca_file="$4"
  shift 4
  rm -f "$port_file"
  "$server" --listen 127.0.0.1:0 --port-file "$port_file" "$@" >>"$log" 2>&1 &
  local_server_pid=$!
  local_server_port=""
  for _ in $(seq 1 300); do
    if [ -s "$port_file" ]; then
      local_server_port="$(cat "$port_file")"
      local_server_healthy "$ca_file" "$local_server_port" && return 0
    fi
    if ! kill -0 "$local_server_pid" 2>/dev/null; then
      tail -n 20 "$log" >&2
      die "pawmark-server stopped at start (see $log)"
    fi
    sleep 0.1
  done
  tail -n 20 "$log" >&2
  die "pawmark-server did not answer its health check (see $log)"
}

# local_server_stop PID: asks the server to stop, waits up to 10 s, then kills it.
local_server_stop() {
  [ -n "$1" ] || return 0
  kill -TERM "$1" 2>/dev/null || true
  for _ in $(seq 1 100); do
    kill -0 "$1" 2>/dev/null || break
    sleep 0.1
  done
  kill -KILL "$1" 2>/dev/null || true
  wait "$1" 2>/dev/null || true
}
