#!/usr/bin/env bash
# Installs what is missing, builds the debug preset and runs every test. With PAWMARK_FORMAT_CHECK=1 it
# first fails on any source that deviates from .clang-format (scripts/check-format.sh).
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/install-deps.sh
if [ "${PAWMARK_FORMAT_CHECK:-0}" = 1 ]; then
  bash scripts/check-format.sh
fi
cmake --preset default
cmake --build --preset default -j "$(nproc)"
ctest --preset default -j "$(nproc)"
