#!/usr/bin/env bash
# Builds Tessaly with every test and runs them all. TESSALY_BUILD_DIR and TESSALY_CMAKE_ARGS
# choose another folder and its first configuration (scripts/build.sh); arguments go to ctest.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/build.sh
source scripts/sanitizer-env.sh
ctest --test-dir "${TESSALY_BUILD_DIR:-build}" --output-on-failure -j "$(nproc)" --timeout 300 "$@"
