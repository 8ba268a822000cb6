#!/usr/bin/env bash
# Builds with AddressSanitizer and UndefinedBehaviorSanitizer into build-asan/ and runs the
# tests there. --core builds and runs only the core's tests (no window layer); any other
# arguments go to ctest (for example -R Database).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
target=all
label=()
if [ "${1:-}" = "--core" ]; then
  shift
  target=core_tests
  label=(-L core)
fi
if [ ! -f build-asan/build.ninja ]; then
  cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1" -DTESSALY_SANITIZE=ON
fi
cmake --build build-asan --target "$target"
export ASAN_OPTIONS="detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1"
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
ctest --test-dir build-asan --output-on-failure -j "$(nproc)" --timeout 900 "${label[@]}" "$@"
