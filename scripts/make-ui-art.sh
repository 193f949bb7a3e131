#!/usr/bin/env bash
# Regenerates the interface art (sprite atlases, title logo and background) from the drawing code in
# tools/uiart. The game and the tests use the committed output; only this script needs cairo.
set -euo pipefail
cd "$(dirname "$0")/.."
need=()
/usr/bin/python3 -c "import cairo" 2>/dev/null || need+=(python3-cairo)
/usr/bin/python3 -c "import numpy" 2>/dev/null || need+=(python3-numpy)
fc-list | grep -q NanumSquareRound || need+=(fonts-nanum)
if [ ${#need[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${need[@]}" >/dev/null
fi
/usr/bin/python3 tools/uiart/make_ui_art.py
