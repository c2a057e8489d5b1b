#!/bin/sh
# Fails when units of src/ include each other around a circle, naming the includes that make it.
# A unit is a header with the source of the same name (graph_draw.h with graph_draw.cpp,
# system.h with dos/system.cpp, signals.h with signals_posix.cpp and signals_windows.cpp, one
# source per system): two units in a circle can be neither read nor tested apart.
# Usage: tools/check-includes.sh [SOURCE_DIR]   (default: the tree this script is in)
top=${1:-$(dirname "$(readlink -f "$0")")/..}
cd "$top" || exit 2
[ -d src ] || { echo "check-includes: $(pwd) holds no source tree"; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# "FILE UNIT HEADER-UNIT" for every include of a header of the tree.
grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^"]+\.h"' src --include='*.cpp' --include='*.h' |
  sed -nE 's|^(([^:]*/)?([^/:]*)\.(cpp\|h)):[0-9]+:[[:space:]]*#[[:space:]]*include[[:space:]]*"(([^"]*/)?([^/"]*)\.h)".*|\1 \3 \7 \5|p' |
  while read -r file unit header path; do
    unit=${unit%_posix}
    unit=${unit%_windows}
    [ -f "src/$path" ] && [ "$unit" != "$header" ] && echo "$file $unit $header"
  done >"$work/includes"
cut -d' ' -f2,3 "$work/includes" | tsort >/dev/null 2>"$work/loop"
if [ ! -s "$work/loop" ]; then
  exit 0
fi
# tsort names the units of each circle it finds after a line of its own; each circle is
# reported with the includes between its units.
echo "units of src/ that include each other around a circle:"
awk -v dir="$work" '/input contains a loop/ { n++; next } { sub(/^tsort: /, ""); print > (dir "/circle" n) }' "$work/loop"
for circle in "$work"/circle*; do
  echo "  $(paste -sd' ' "$circle")"
  while read -r file unit header; do
    grep -qx "$unit" "$circle" && grep -qx "$header" "$circle" && echo "    $file includes $header.h"
  done <"$work/includes"
done
exit 1
