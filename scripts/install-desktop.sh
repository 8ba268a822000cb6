#!/usr/bin/env bash
# Registers Tessaly with the desktop of the current user: a menu entry and the ".tp3" and ".etp"
# file types, so that opening such a file starts Tessaly (or hands the file to the running one).
# Writes only into the user's data folder ($XDG_DATA_HOME, ~/.local/share when unset).
#   ./scripts/install-desktop.sh            # after ./run.sh has built build/tessaly
#   ./scripts/install-desktop.sh --remove   # takes the entry and the types away again
set -euo pipefail
cd "$(dirname "$0")/.."
data="${XDG_DATA_HOME:-$HOME/.local/share}"
apps="$data/applications"
mime="$data/mime"
icons="$data/icons/hicolor"
sizes="16x16 32x32 48x48 128x128"

if [ "${1:-}" = "--remove" ]; then
  rm -f "$apps/vornel-tessaly.desktop" "$mime/packages/vornel-tessaly-mime.xml"
  for size in $sizes; do rm -f "$icons/$size/apps/vornel-tessaly.png"; done
else
  exec_path="$(pwd)/build/tessaly"
  if [ ! -x "$exec_path" ]; then
    echo "Build Tessaly first (./run.sh or ./scripts/build.sh --target tessaly)." >&2
    exit 1
  fi
  mkdir -p "$apps" "$mime/packages"
  # The path goes into the Exec line quoted, so that blanks and quotes in it survive.
  quoted="\"$(printf '%s' "$exec_path" | sed -e 's/[\\"`$]/\\&/g')\""
  escaped="$(printf '%s' "$quoted" | sed -e 's/[\/&|]/\\&/g')"
  sed -e "s|@TESSALY_EXEC@|$escaped|" desktop/vornel-tessaly.desktop > "$apps/vornel-tessaly.desktop"
  cp desktop/vornel-tessaly-mime.xml "$mime/packages/vornel-tessaly-mime.xml"
  # The program's icon, which the entry names without a path.
  for size in $sizes; do
    mkdir -p "$icons/$size/apps"
    cp "desktop/icons/hicolor/$size/apps/vornel-tessaly.png" "$icons/$size/apps/vornel-tessaly.png"
  done
fi
if command -v update-mime-database >/dev/null; then update-mime-database "$mime" || true; fi
if command -v update-desktop-database >/dev/null; then update-desktop-database "$apps" || true; fi
if [ "${1:-}" != "--remove" ] && command -v xdg-mime >/dev/null; then
  xdg-mime default vornel-tessaly.desktop application/x-vornel-tessaly application/x-vornel-tessaly-etp || true
fi
