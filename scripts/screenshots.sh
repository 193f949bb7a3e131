#!/usr/bin/env bash
# Walks a scripted play-through of the screens against a fresh local pawmark-server and writes one PNG
# per screen: title, sign-up through its popups, login, each tab, the drawer, each list sorted.
#
#   scripts/screenshots.sh                      the pictures go to docs/screens/walk/
#   scripts/screenshots.sh --out DIR            somewhere else
#   scripts/screenshots.sh --script FILE        another bot script (default tools/bot/scripts/screens.bot)
#   scripts/screenshots.sh --build-dir DIR      programs built in DIR (default build/default)
#   scripts/screenshots.sh --keep               keep the temporary folder (server and bot logs)
#
# The server runs on a free loopback port with its data in a temporary folder and stops when the
# walk ends. The bot draws through headless GL (EGL on Mesa's llvmpipe): no display is needed.
set -euo pipefail

source_dir="$(cd "$(dirname "$0")/.." && pwd)"
out="$source_dir/docs/screens/walk"
script="$source_dir/tools/bot/scripts/screens.bot"
build_dir="$source_dir/build/default"
keep=0

usage() { awk 'NR > 1 && /^#/ { sub(/^# ?/, ""); print; next } NR > 1 { exit }' "$0"; }
die() {
  echo "screenshots.sh: $*" >&2
  exit 2
}

while [ $# -gt 0 ]; do
  case "$1" in
    --out) [ $# -ge 2 ] || die "--out needs a folder"; out="$2"; shift 2 ;;
    --script) [ $# -ge 2 ] || die "--script needs a file"; script="$2"; shift 2 ;;
    --build-dir) [ $# -ge 2 ] || die "--build-dir needs a folder"; build_dir="$2"; shift 2 ;;
    --keep) keep=1; shift ;;
    -h | --help) usage; exit 0 ;;
    *) die "unknown argument \"$1\" (see --help)" ;;
  esac
done
[ -r "$script" ] || die "cannot read the script $script"
script="$(cd "$(dirname "$script")" && pwd)/$(basename "$script")"
bin="$(cd "$build_dir" && pwd)/bin"
for program in pawmark-server pawmark-bot pawmark-storekey; do
  [ -x "$bin/$program" ] || die "$bin/$program is missing (build it first)"
done
mkdir -p "$out"
out="$(cd "$out" && pwd)"

work="$(mktemp -d "${TMPDIR:-/tmp}/pawmark-screens.XXXXXX")"
# shellcheck source=scripts/local-server.sh
. "$source_dir/scripts/local-server.sh"
local_server_pid=""
stop_server() {
  local_server_stop "$local_server_pid"
  if [ "$keep" -eq 1 ]; then echo "screenshots.sh: logs kept in $work" >&2; else rm -rf "$work"; fi
}
trap stop_server EXIT

"$bin/pawmark-storekey" >"$work/store.key"
store_public="$(sed -n 's/^public_key: //p' "$work/store.key")"
[ -n "$store_public" ] || die "pawmark-storekey gave no public key"

ca_file="$work/server/tls/ca.pem"
# Blocks every 100 ms, so that each step of the walk comes back at once.
local_server_start "$bin/pawmark-server" "$work/server.out" "$work/port" "$ca_file" --data "$work/server" \
  --block-interval-ms 100 --seed 11 --metrics-listen none --store-public-key "$store_public"
port="$local_server_port"

# The script names its pictures relative to the output folder.
status=0
(cd "$out" && "$bin/pawmark-bot" --server-host localhost --server-port "$port" --ca-file "$ca_file" \
  --store-key-file "$work/store.key" --data-dir "$work/bot" --script "$script" --screenshots \
  --heartbeat-interval 0.2 --command-timeout 30) >"$work/bot.out" || status=$?
grep -E '"result":"(failed|invalid|timeout)"' "$work/bot.out" >&2 || true
if [ "$status" -ne 0 ]; then
  tail -n 40 "$work/bot/pawmark-bot.log" >&2 2>/dev/null || true
  die "the walk failed (exit status $status)"
fi
echo "screenshots.sh: pictures in $out"
ls "$out"
