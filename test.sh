#!/usr/bin/env bash
# Builds Tessaly with every test and runs them all.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/build.sh
ctest --test-dir build --output-on-failure -j "$(nproc)" --timeout 300
