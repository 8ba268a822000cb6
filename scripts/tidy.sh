#!/usr/bin/env bash
# Runs clang-tidy (.clang-tidy) over all our sources, the windows too, with the compile commands
# of build/ (TESSALY_BUILD_DIR names another folder: CI uses its sanitized build's). Any finding
# fails. Arguments name files to check instead of all of them.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${TESSALY_BUILD_DIR:-build}
[ -f "$dir/compile_commands.json" ] || ./scripts/build.sh
if [ $# -gt 0 ]; then
  files=("$@")
else
  mapfile -t files < <(git ls-files 'platform/*.cpp' 'foundation/*.cpp' 'database/*.cpp' 'domain/*.cpp' \
                                     'pricing/*.cpp' 'document/*.cpp' 'wizard/*.cpp' 'presentation/*.cpp' \
                                     'shell/*.cpp' 'views/*.cpp' 'reports/*.cpp')
fi
# The compile commands are GCC's: clang leaves alone the warning options it does not know.
printf '%s\0' "${files[@]}" | xargs -0 -P "$(nproc)" -n 4 \
  clang-tidy -p "$dir" --quiet --extra-arg=-Wno-unknown-warning-option 2>/dev/null
