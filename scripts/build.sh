#!/usr/bin/env bash
# Configures and builds into build/ (Ninja, ccache when present); TESSALY_BUILD_DIR names
# another folder (CI builds into build-ci/, beside a developer's build/).
set -euo pipefail
cd "$(dirname "$0")/.."
"./scripts/install-deps.sh"
dir=${TESSALY_BUILD_DIR:-build}
# The build lists each test binary's cases by running it.
source scripts/sanitizer-env.sh
if [ ! -f "$dir/build.ninja" ]; then
  # TESSALY_CMAKE_ARGS adds options to the first configuration
  # (CI: -DTESSALY_WERROR=ON -DTESSALY_SANITIZE=ON).
  # shellcheck disable=SC2086
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo ${TESSALY_CMAKE_ARGS:-}
fi
cmake --build "$dir" "$@"
