#!/bin/sh
# Fails when units of src/ include each other around a circle, naming the includes that make it.
# A unit is a header with the source of the same name (graph_draw.h with graph_draw.cpp,
# system.h with dos/system.cpp, signals.h with signals_posix.cpp and signals_windows.cpp, one
# source per system): two units in a circle can be neither read nor tested apart. A source that
# defines what the header of another unit declares is part of that unit too, and its includes
# are that unit's: a header that two sources implement is seen as it is.
# Usage: tools/check-includes.sh [SOURCE_DIR]   (default: the tree this script is in)
top=${1:-$(dirname "$(readlink -f "$0")")/..}
cd "$top" || exit 2
[ -d src ] || { echo "check-includes: $(pwd) holds no source tree"; exit 2; }
work=$(mktemp -d)
export LC_ALL=C
trap 'rm -rf "$work"' EXIT
# "FILE UNIT HEADER-UNIT" for every include of a header of the tree.
grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^"]+\.h"' src --include='*.cpp' --include='*.h' |
  sed -nE 's|^(([^:]*/)?([^/:]*)\.(cpp\|h)):[0-9]+:[[:space:]]*#[[:space:]]*include[[:space:]]*"(([^"]*/)?([^/"]*)\.h)".*|\1 \3 \7 \5|p' |
  while read -r file unit header path; do
    unit=${unit%_posix}
    unit=${unit%_windows}
    [ -f "src/$path" ] && [ "$unit" != "$header" ] && echo "$file $unit $header"
  done >"$work/direct"

# The units whose header has a source of its own name, and the procedures each header declares
# at its top level: "NAME UNIT".
find src -name '*.cpp' | sed -E 's|.*/||; s|\.cpp$||; s/_(posix|windows)$//' | sort -u >"$work/sources"
find src -name '*.h' | while read -r h; do
  unit=$(basename "$h" .h)
  grep -qx "$unit" "$work/sources" || continue
  sed -nE 's/^[A-Za-z_[][^#(=]*[^A-Za-z0-9_:]([A-Z][A-Za-z0-9_]*)\(.*/\1/p' "$h" | sed "s/\$/ $unit/"
done | sort -u >"$work/declared"
# The procedures that each source of src/platform defines outside an unnamed namespace:
# "NAME FILE UNIT". The program's entry, which the platform declares for the program to define,
# is the one call upwards and no part of a unit of the platform.
find src/platform -name '*.cpp' | while read -r f; do
  unit=$(basename "$f" .cpp)
  unit=${unit%_posix}
  unit=${unit%_windows}
  awk -v file="$f" -v unit="$unit" '
    /^namespace[[:space:]]*\{/ { hidden = 1; next }
    /^\}[[:space:]]*\/\/[[:space:]]*namespace/ { hidden = 0; next }
    hidden || /;[[:space:]]*$/ { next }
    match($0, /^[A-Za-z_[][^#(=;]*[^A-Za-z0-9_:]([A-Z][A-Za-z0-9_]*)\(/) {
      s = substr($0, 1, RLENGTH - 1); sub(/.*[^A-Za-z0-9_]/, "", s); print s, file, unit
    }' "$f"
done | sort -u >"$work/defined"
# A source that defines a name of another unit's header: "FILE UNIT" (the unit it is part of).
join "$work/defined" "$work/declared" | awk '$3 != $4 { print $2, $4 }' | sort -u >"$work/parts"
# Its includes count as that unit's: "FILE UNIT HEADER-UNIT", the file named as the one that includes.
while read -r file unit; do
  awk -v file="$file" -v unit="$unit" '$1 == file && $3 != unit { print file, unit, $3 }' "$work/direct"
done <"$work/parts" >"$work/implied"
cat "$work/direct" "$work/implied" | sort -u >"$work/includes"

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
    grep -qx "$unit" "$circle" && grep -qx "$header" "$circle" || continue
    own=$(basename "$file" | sed -E 's/\.(cpp|h)$//; s/_(posix|windows)$//')
    if [ "$own" = "$unit" ]; then
      echo "    $file includes $header.h"
    else
      echo "    $file includes $header.h (it defines what $unit.h declares)"
    fi
  done <"$work/includes"
done
exit 1
