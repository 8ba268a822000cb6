#!/usr/bin/env bash
# Usage: sync-installation.sh BUNDLE COPY
# Makes COPY, the writable installation the program runs on, from BUNDLE, or brings it up to date:
# every file of BUNDLE that is the program's own (catalogue tables, rules, pictures, notes,
# samples, grammars, messages, help) replaces the copy's when the bundle's is newer; what the user
# made or changed through the program stays: the settings and custom prices, and whatever the
# program wrote that the bundle does not hold (logs, locks, dumps, saved solutions).
set -euo pipefail
if [ $# -ne 2 ] || [ ! -d "$1" ]; then
  echo "usage: $0 BUNDLE COPY" >&2
  exit 2
fi
bundle=$1
copy=$2

# The files the program rewrites in place: a newer bundle never takes them back.
users() {
  case $1 in
  Settings/*.xsd) return 1 ;; # the file grammars are the program's
  Settings/*) return 0 ;;
  */CustomPrices.xml) return 0 ;;
  esac
  return 1
}

mkdir -p "$copy"
(cd "$bundle" && find . -type f -print0) | while IFS= read -r -d '' file; do
  file=${file#./}
  from=$bundle/$file
  to=$copy/$file
  if [ -e "$to" ]; then
    users "$file" && continue
    [ "$from" -nt "$to" ] || continue
    cmp -s "$from" "$to" && continue
  fi
  mkdir -p "$(dirname "$to")"
  cp "$from" "$to"
done
