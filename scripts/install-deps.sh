#!/usr/bin/env bash
# Installs every Debian package Pawmark needs to build, test and run.
# Idempotent and non-interactive: when everything is present it prints nothing.
set -euo pipefail

PACKAGES=(
  # build, tests, benchmarks, fuzzing
  build-essential cmake ninja-build pkg-config git
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  clang libclang-rt-14-dev clang-format
  # JSON, models, images
  nlohmann-json3-dev libtinygltf-dev libstb-dev libpng-dev
  # window, input, text, audio
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev fonts-nanum libvorbis-dev
  libfreetype-dev libharfbuzz-dev libfontconfig-dev
  # rendering: OpenGL through libepoxy, headless EGL on Mesa
  libepoxy-dev libegl-dev libegl1-mesa-dev libgl1-mesa-dri libgles-dev
  # reduced levels of detail for meshes drawn small
  libmeshoptimizer-dev
  # splash video
  libavformat-dev libavcodec-dev libswscale-dev libavutil-dev libswresample-dev ffmpeg
  # network, signing, storage
  libcurl4-openssl-dev libsodium-dev libcpp-httplib-dev libssl-dev openssl ca-certificates
  libsqlite3-dev libpqxx-dev libboost1.81-dev
  # play.sh, the window test on Xvfb, the Debian packages
  curl xvfb x11-apps xdotool dpkg-dev file
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
