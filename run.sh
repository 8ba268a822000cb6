#!/usr/bin/env bash
# Starts Tessaly on a writable copy of the bundled installation; builds it first when a file of
# the source tree changed since the last build made from here.
set -euo pipefail
cd "$(dirname "$0")"
stamp=build/.run-stamp
changed() {
  [ ! -x build/tessaly ] || [ ! -f "$stamp" ] ||
    [ -n "$(find . \( -path ./build -o -path ./.git -o -path ./installation \) -prune -o -newer "$stamp" -print -quit)" ]
}
if changed; then
  mkdir -p build
  # Taken before the build, so that a file changed while it runs is built next time.
  next=$(mktemp build/.run-stamp.XXXXXX)
  ./scripts/build.sh --target tessaly # checks the packages first
  mv "$next" "$stamp"
else
  # Nothing to build: the cheap package check alone (the build check costs a second).
  ./scripts/install-deps.sh
fi
# The program's own files arrive from a newer bundle; the user's settings, prices and logs stay.
./scripts/sync-installation.sh installation build/installation
exec ./build/tessaly "$@"
