#!/bin/sh
# Fails when a module of the page's script imports one above its own floor, or modules import
# each other around a circle, naming the imports that do it. The floors are the folder's table,
# floors.txt: "FLOOR MODULE", and "built" after a module that the build writes into the folder.
# A module imports only from its own floor and those below; every module has a floor.
# Usage: tools/check-imports.sh [PAGE_DIR]   (default: src/platform/web/page of the tree this script is in)
dir=${1:-$(dirname "$(readlink -f "$0")")/../src/platform/web/page}
[ -f "$dir/floors.txt" ] || { echo "check-imports: $dir holds no floors.txt"; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
# "MODULE FLOOR" for each row of the table.
sed -e 's/#.*//' "$dir/floors.txt" | awk 'NF >= 2 { print $2, $1, ($3 == "built") }' >"$work/floors"
for path in "$dir"/*.js; do
  [ -e "$path" ] || continue
  name=$(basename "$path")
  if ! grep -q "^$name " "$work/floors"; then
    echo "page modules: $name has no floor in floors.txt"; status=1
  fi
done
while read -r name floor built; do
  [ "$built" = 1 ] || [ -f "$dir/$name" ] || { echo "page modules: floors.txt names $name, which is not there"; status=1; }
done <"$work/floors"
# "MODULE IMPORTED" for every import of a module beside it (the line of a multi-line import that
# names the module: "} from './x.js'").
for path in "$dir"/*.js; do
  [ -e "$path" ] || continue
  name=$(basename "$path")
  grep -oE "(^|[[:space:]}])from[[:space:]]+['\"]\./[^'\"]+['\"]|^[[:space:]]*import[[:space:]]+['\"]\./[^'\"]+['\"]" "$path" |
    sed -E "s|.*['\"]\./([^'\"]+)['\"].*|$name \1|"
done >"$work/imports"
floor_of() { awk -v m="$1" '$1 == m { print $2 }' "$work/floors"; }
while read -r name imported; do
  from=$(floor_of "$name")
  to=$(floor_of "$imported")
  if [ -z "$to" ]; then
    echo "page modules: $name imports $imported, which has no floor in floors.txt"; status=1
  elif [ -n "$from" ] && [ "$to" -gt "$from" ]; then
    echo "page modules: $name (floor $from) imports $imported (floor $to), above its own"; status=1
  fi
done <"$work/imports"
# tsort names the modules of each circle it finds after a line of its own; each circle is
# reported with the imports between its modules.
awk '$1 != $2' "$work/imports" | tsort >/dev/null 2>"$work/loop"
if [ -s "$work/loop" ]; then
  echo "page modules that import each other around a circle:"
  awk -v dir="$work" '/input contains a loop/ { n++; next } { sub(/^tsort: /, ""); print > (dir "/circle" n) }' "$work/loop"
  for circle in "$work"/circle*; do
    echo "  $(paste -sd' ' "$circle")"
    while read -r name imported; do
      grep -qx "$name" "$circle" && grep -qx "$imported" "$circle" && echo "    $name imports $imported"
    done <"$work/imports"
  done
  status=1
fi
# A module that imports itself is a circle of one.
awk '$1 == $2 { print "page modules: " $1 " imports itself" }' "$work/imports" | grep . && status=1
exit $status
