#!/usr/bin/env bash
# Builds with AddressSanitizer and UndefinedBehaviorSanitizer into build-asan/ and runs every
# test there (the windows offscreen). --core builds and runs only the core's tests (no window
# layer); any other arguments go to ctest (for example -R Database). TESSALY_BUILD_DIR names
# another folder and TESSALY_CMAKE_ARGS adds options to its first configuration (CI: build-ci/,
# -DTESSALY_WERROR=ON).
set -euo pipefail
cd "$(dirname "$0")/.."
export TESSALY_BUILD_DIR=${TESSALY_BUILD_DIR:-build-asan}
export TESSALY_CMAKE_ARGS="-DTESSALY_SANITIZE=ON ${TESSALY_CMAKE_ARGS:-}"
if [ "${1:-}" = "--core" ]; then
  shift
  source scripts/sanitizer-env.sh
  ./scripts/build.sh --target core_tests
  exec ctest --test-dir "$TESSALY_BUILD_DIR" --output-on-failure -j "$(nproc)" --timeout 900 -L core "$@"
fi
exec ./test.sh --timeout 900 "$@"
