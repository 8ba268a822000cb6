#!/usr/bin/env bash
# ./run.sh's copy step over a copy made by an older bundle, which the user has worked in since: the
# bundle's new and changed files arrive, the user's setting, custom price, log and solution stay.
set -euo pipefail
source_dir=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
bundle=$work/installation
copy=$work/build/installation
sync=$source_dir/scripts/sync-installation.sh
cp -r "$source_dir/installation" "$bundle"
mkdir -p "$work/build"
"$sync" "$bundle" "$copy"

failures=0
fail() {
  echo "FAIL $*"
  failures=$((failures + 1))
}
same() { # path: the copy holds the bundle's file
  cmp -s "$bundle/$1" "$copy/$1" || fail "$2: $1 differs from the bundle's"
}
holds() { # path, text: the copy's file still holds the user's text
  grep -qF -- "$2" "$copy/$1" || fail "$3: $1 lost '$2'"
}
same Settings/Ini/TSLY_ini.xml "first copy"
same Solutions/GeneralPurpose/Database/common/Servers.xml "first copy"

# What the older bundle lacked or held otherwise.
common=Solutions/GeneralPurpose/Database/common
rm "$copy/Notes/English.xml" "$copy/images/server.bmp"
echo '<TABLE/>' >"$copy/$common/TechnicalInformation.xml"
echo 'old' >"$copy/Settings/Tp3.xsd"
echo 'old' >"$copy/Samples/TwoRacks.tp3"
# What the user did through the program: a setting, a custom price, a log, a saved solution.
setting='<CURRENT_MODE V="1"/>'
sed -i "s|<CURRENT_MODE V=\"[0-9]*\"/>|$setting|" "$copy/Settings/Ini/TSLY_ini.xml"
price='<ROW><cgid V="VX110-A1"/><pa V="1234.00"/></ROW>'
sed -i "s|<DATA>|<DATA>$price|" "$copy/Solutions/GeneralPurpose/Database/US/CustomPrices.xml"
echo 'Log Starting' >"$copy/Settings/Qomdl.log"
echo 'mine' >"$copy/Samples/Mine.tp3"
# Everything in the copy predates the bundle, the user's files too.
find "$copy" -type f -exec touch -d '2 days ago' {} +

"$sync" "$bundle" "$copy"

for file in Notes/English.xml images/server.bmp "$common/TechnicalInformation.xml" Settings/Tp3.xsd \
  Samples/TwoRacks.tp3 Messages/English.xml; do
  same "$file" "newer bundle"
done
holds Settings/Ini/TSLY_ini.xml "$setting" "newer bundle"
holds Solutions/GeneralPurpose/Database/US/CustomPrices.xml "$price" "newer bundle"
holds Settings/Qomdl.log "Log Starting" "newer bundle"
holds Samples/Mine.tp3 "mine" "newer bundle"

# A bundle no newer than the copy changes nothing.
echo 'edited' >"$copy/$common/Racks.xml"
touch -d '1 day ago' "$bundle/$common/Racks.xml"
"$sync" "$bundle" "$copy"
holds "$common/Racks.xml" "edited" "older bundle"

if [ "$failures" -gt 0 ]; then
  exit 1
fi
echo "sync-installation.sh: every case passed"
