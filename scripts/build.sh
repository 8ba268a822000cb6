#!/usr/bin/env bash
# Configures and builds into build/ (Ninja, ccache when present).
set -euo pipefail
cd "$(dirname "$0")/.."
"./scripts/install-deps.sh"
if [ ! -f build/build.ninja ]; then
  # TESSALY_CMAKE_ARGS adds options to the first configuration (CI: -DTESSALY_WERROR=ON).
  # shellcheck disable=SC2086
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo ${TESSALY_CMAKE_ARGS:-}
fi
cmake --build build "$@"
