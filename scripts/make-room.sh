#!/usr/bin/env bash
# Regenerates the main scene's room and food bowl models (tools/roomgen). Only this script needs numpy.
set -euo pipefail
cd "$(dirname "$0")/.."
if ! /usr/bin/python3 -c "import numpy" 2>/dev/null; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends python3-numpy >/dev/null
fi
/usr/bin/python3 tools/roomgen/make_room.py
