#!/usr/bin/env bash
# Runs a window test program on the X11 platform under a display of its own (Xvfb, on a free
# display number it picks itself), where some of the toolkit's faults live that the offscreen
# platform never meets. Exits 77 (skipped) when the machine has no Xvfb.
#   x11.sh PROGRAM [ARGUMENTS...]
set -u
if ! command -v Xvfb >/dev/null 2>&1; then
  echo "Xvfb not found: skipped"
  exit 77
fi
work=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
display=$(head -n1 "$work/display")
if [ -z "$display" ]; then
  echo "Xvfb did not start"
  exit 1
fi
mkdir -m 700 "$work/run"
# Under the sanitizers: the X11 platform's libraries (xcb, xkbcommon) keep what they allocate until
# the process ends, and xkbcommon copies names that end without a NUL by their length (strndup),
# which the strict string checks take for an overflow. The same tests run offscreen with both on.
export ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0:strict_string_checks=0"
DISPLAY=":$display" QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$work/run" "$@"
