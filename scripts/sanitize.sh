#!/usr/bin/env bash
# Builds with AddressSanitizer and UndefinedBehaviorSanitizer into build-asan/ and runs the
# tests there (the windows offscreen). --core builds and runs only the core's tests (no window
# layer); any other arguments go to ctest (for example -R Database).
set -euo pipefail
cd "$(dirname "$0")/.."
export TESSALY_BUILD_DIR=build-asan TESSALY_CMAKE_ARGS=-DTESSALY_SANITIZE=ON
if [ "${1:-}" = "--core" ]; then
  shift
  source scripts/sanitizer-env.sh
  ./scripts/build.sh --target core_tests
  exec ctest --test-dir build-asan --output-on-failure -j "$(nproc)" --timeout 900 -L core "$@"
fi
exec ./test.sh --timeout 900 "$@"
