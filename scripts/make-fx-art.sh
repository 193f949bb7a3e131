#!/usr/bin/env bash
# Regenerates the particle textures of the effects (tools/fxart). Only this script needs cairo.
set -euo pipefail
cd "$(dirname "$0")/.."
if ! /usr/bin/python3 -c "import cairo" 2>/dev/null; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends python3-cairo >/dev/null
fi
/usr/bin/python3 tools/fxart/make_fx_art.py
/usr/bin/python3 tools/fxart/make_fx_templates.py
