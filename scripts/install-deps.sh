#!/usr/bin/env bash
# Installs every Debian package the project needs. Safe to run twice: it only
# calls apt when a package is missing.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config
  libxerces-c-dev
  qt6-base-dev qt6-base-dev-tools libgl-dev
  libxlsxwriter-dev
  libssl-dev
  libgtest-dev libgmock-dev googletest
  libbenchmark-dev
  fonts-dejavu-core
  xdg-utils
  # The desktop entry's check (the program's test of its desktop registration).
  desktop-file-utils
  # Only the quote workbook test uses it, to read the workbook back as a spreadsheet user would.
  python3-openpyxl
  # The report tests print to PDF and read it back with pdftotext and pdfinfo.
  poppler-utils
  locales
  clang-format clang-tidy
  # The sanitized build (CI) links its many large test programs with lld, twice as fast.
  lld
  # Window tests of faults that only the X11 platform shows run under a display of their own.
  xvfb
)

# One query for the whole list (a query per package costs seconds on every start); a package
# the query does not name as installed ("ii") is missing.
declare -A installed=()
while read -r name status; do
  if [ "$status" = "ii" ]; then
    installed[$name]=1
  fi
done < <(dpkg-query -W -f='${Package} ${db:Status-Abbrev}\n' "${PACKAGES[@]}" 2>/dev/null || true)
missing=()
for p in "${PACKAGES[@]}"; do
  if [ -z "${installed[$p]:-}" ]; then
    missing+=("$p")
  fi
done

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The tests check that numbers in files and rules keep their point under a user's decimal
# comma; without a German locale they skip that check.
if ! locale -a 2>/dev/null | grep -qix 'de_DE\.utf-\?8'; then
  $SUDO localedef -i de_DE -f UTF-8 de_DE.UTF-8 || echo "Could not generate the locale de_DE.UTF-8."
fi
