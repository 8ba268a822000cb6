#!/usr/bin/env bash
# By hand, not in CTest: the real program on an X11 display of its own (Xvfb), Configuration >
# Customer Information, then Ctrl+V, Shift+Insert and a middle click into every field, first with
# an empty clipboard (nothing copied since the display started), then with the clipboard and the
# selection owned by another program (xclip). Prints whether the program is still running after
# each round. Needs Xvfb, xdotool and xclip; exits 77 without them.
#   tests/scripts/x11-paste-check.sh build/tessaly installation
set -u
prog=$(realpath "$1")
installation=$(realpath "$2")
for tool in Xvfb xdotool xclip; do
  command -v "$tool" >/dev/null 2>&1 || { echo "$tool not found: skipped"; exit 77; }
done
work=$(mktemp -d)
cp -r "$installation" "$work/installation"
mkdir -p "$work/reg" "$work/home" && mkdir -m 700 "$work/run"
printf '<?xml version="1.0" encoding="UTF-8"?>\n<REGISTRY>\n  <KEY PATH="Software\\Vornel\\Vornel Tessaly\\">\n    <VALUE NAME="Path">%s/</VALUE>\n  </KEY>\n</REGISTRY>\n' \
  "$work/installation" >"$work/reg/machine.xml"
Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb=$!
pids=()
# shellcheck disable=SC2317 # run by the trap
cleanup() {
  [ ${#pids[@]} -gt 0 ] && kill "${pids[@]}" 2>/dev/null
  kill "$xvfb" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
DISPLAY=":$(head -n1 "$work/display")"
export DISPLAY TESSALY_REGISTRY_DIR="$work/reg" HOME="$work/home" XDG_RUNTIME_DIR="$work/run"
"$prog" >"$work/program.log" 2>&1 &
app=$!
pids+=("$app")
sleep 6
pref=$(xdotool search --onlyvisible --name '^Preferences$' | head -1)
[ -n "$pref" ] && { xdotool key --window "$pref" Return; sleep 2; }
main=$(xdotool search --onlyvisible --name '^Tessaly' | head -1)
status=0
round() {
  xdotool windowfocus --sync "$main"
  xdotool key alt+c; sleep 0.7; xdotool key u; sleep 2
  dialog=$(xdotool search --onlyvisible --name '^Customer Information$' | head -1)
  if [ -z "$dialog" ]; then echo "$1: the dialog did not open"; status=1; return; fi
  for _ in $(seq 9); do
    xdotool key ctrl+v; sleep 0.2
    xdotool key shift+Insert; sleep 0.2
    xdotool click 2; sleep 0.2
    xdotool key Tab; sleep 0.2
  done
  if kill -0 "$app" 2>/dev/null; then
    echo "$1: still running"
    xdotool key Escape; sleep 1
  else
    wait "$app"; echo "$1: the program ended (exit $?)"; status=1
  fi
}
round "empty clipboard"
printf 'from another program' >"$work/clip.txt"
xclip -selection clipboard -loops 0 -quiet -i "$work/clip.txt" >/dev/null 2>&1 &
pids+=("$!")
xclip -selection primary -loops 0 -quiet -i "$work/clip.txt" >/dev/null 2>&1 &
pids+=("$!")
sleep 0.5
[ $status -eq 0 ] && round "clipboard and selection owned by another program"
exit $status
