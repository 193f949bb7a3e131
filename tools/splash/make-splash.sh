#!/usr/bin/env bash
# Makes the splash clip assets/Resources/CI.mp4 (540 x 960, H.264 + AAC, about 2.6 s): frames and
# chime drawn by make_splash.py with cairo, encoded by the ffmpeg command. The game uses the
# committed clip; only this script needs python3-cairo, fonts-nanum and ffmpeg.
set -euo pipefail
cd "$(dirname "$0")/../.."
need=()
/usr/bin/python3 -c "import cairo" 2>/dev/null || need+=(python3-cairo)
fc-list | grep -q NanumSquareRound || need+=(fonts-nanum)
command -v ffmpeg >/dev/null || need+=(ffmpeg)
if [ ${#need[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${need[@]}" >/dev/null
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
/usr/bin/python3 tools/splash/make_splash.py "$work"
# Flat colours compress well: CRF 26 keeps the edges clean well under 300 KB. The movie box goes
# first so that players can start without seeking to the end.
ffmpeg -nostdin -v error -y -framerate 30 -i "$work/frame-%04d.png" -i "$work/chime.wav" \
  -c:v libx264 -preset slow -crf 26 -pix_fmt yuv420p -profile:v high -tune animation \
  -c:a aac -b:a 64k -ac 1 -shortest -movflags +faststart \
  assets/Resources/CI.mp4
ls -l assets/Resources/CI.mp4
