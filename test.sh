#!/usr/bin/env bash
# Installs what is missing, checks that every source follows .clang-format (scripts/check-format.sh;
# PAWMARK_FORMAT_CHECK=0 skips it), builds the debug preset and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/install-deps.sh
if [ "${PAWMARK_FORMAT_CHECK:-1}" = 1 ]; then
  bash scripts/check-format.sh
fi
cmake --preset default
cmake --build --preset default -j "$(nproc)"
ctest --preset default -j "$(nproc)"
