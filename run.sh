#!/usr/bin/env bash
# Builds Tessaly and starts it on a writable copy of the bundled installation.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/build.sh --target tessaly
# The copy is made once, so a user's settings and logs survive the next run.
if [ ! -d build/installation ]; then
  cp -r installation build/installation
fi
exec ./build/tessaly "$@"
