#!/usr/bin/env bash
# ./run.sh on a copy of the scripts, with the package tools, apt, cmake and the program replaced
# by recorders: one package query per start, apt only for what is missing, the build only when a
# file of the tree changed, the program started every time.
set -euo pipefail
source_dir=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
tree=$work/tree
fake=$work/bin
log=$work/log
mkdir -p "$tree/scripts" "$tree/installation" "$fake"
cp "$source_dir/run.sh" "$tree/"
cp "$source_dir/scripts/install-deps.sh" "$source_dir/scripts/build.sh" "$source_dir/scripts/sanitizer-env.sh" \
  "$source_dir/scripts/sync-installation.sh" "$tree/scripts/"
echo "int main() {}" >"$tree/main.cpp"

# The packages named in $MISSING are unknown to dpkg; every other one is installed.
cat >"$fake/dpkg-query" <<'FAKE'
#!/usr/bin/env bash
echo "dpkg-query" >>"$LOG"
rc=0
for p in "$@"; do
  case "$p" in -*) continue ;; esac
  if [[ " ${MISSING:-} " == *" $p "* ]]; then
    echo "dpkg-query: no packages found matching $p" >&2
    rc=1
  else
    echo "$p ii "
  fi
done
exit $rc
FAKE
cat >"$fake/apt-get" <<'FAKE'
#!/usr/bin/env bash
echo "apt-get $*" >>"$LOG"
FAKE
cat >"$fake/sudo" <<'FAKE'
#!/usr/bin/env bash
exec "$@"
FAKE
cat >"$fake/locale" <<'FAKE'
#!/usr/bin/env bash
echo de_DE.utf8
FAKE
# The build: configuring makes build.ninja, building makes the program.
cat >"$fake/cmake" <<'FAKE'
#!/usr/bin/env bash
echo "cmake $*" >>"$LOG"
if [ "$1" = "--build" ]; then
  printf '#!/usr/bin/env bash\necho "tessaly $*" >>"$LOG"\n' >build/tessaly
  chmod +x build/tessaly
else
  mkdir -p build && touch build/build.ninja
fi
FAKE
chmod +x "$fake"/*
export PATH="$fake:$PATH" LOG="$log"
# run.sh builds into build/ whatever folder and options the caller's own build chose (CI's).
unset TESSALY_BUILD_DIR TESSALY_CMAKE_ARGS

failures=0
run() { # name, expected lines of the log (grep patterns with counts: "pattern=count")
  local name=$1
  shift
  : >"$log"
  (cd "$tree" && ./run.sh Samples/TwoRacks.tp3 >/dev/null)
  for expect in "$@"; do
    local pattern=${expect%=*} count=${expect##*=}
    local seen
    seen=$(grep -c -- "$pattern" "$log" || true)
    if [ "$seen" != "$count" ]; then
      echo "FAIL $name: '$pattern' $seen times, expected $count"
      sed 's/^/    /' "$log"
      failures=$((failures + 1))
    fi
  done
}

run "first start" "^dpkg-query$=1" "^apt-get=0" "^cmake --build build --target tessaly$=1" \
  "^tessaly Samples/TwoRacks.tp3$=1"
[ -d "$tree/build/installation" ] || { echo "FAIL first start: no copy of the installation"; failures=$((failures + 1)); }
run "nothing changed" "^dpkg-query$=1" "^apt-get=0" "^cmake=0" "^tessaly Samples/TwoRacks.tp3$=1"
sleep 1
touch "$tree/main.cpp"
run "a source changed" "^dpkg-query$=1" "^cmake --build=1" "^tessaly=1"
run "built since" "^cmake=0" "^tessaly=1"
MISSING="libgtest-dev clang-tidy" run "two packages missing" "^dpkg-query$=1" "^apt-get update=1" \
  "^apt-get install -y -qq --no-install-recommends libgtest-dev clang-tidy$=1" "^tessaly=1"

if [ "$failures" -gt 0 ]; then
  exit 1
fi
echo "run.sh: every case passed"
