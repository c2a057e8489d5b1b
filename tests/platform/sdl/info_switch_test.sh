#!/bin/sh
# kvelin's --help and --version answer only as the sole argument; anywhere else they are
# arguments like any other and the program starts (here without a display, so its start ends
# at the graphics check with exit code 1).  Usage: info_switch_test.sh KVELIN
set -u
kvelin=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
work=$(mktemp -d /tmp/kvelin-info-XXXXXX)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
failures=0

# ARGS | exit code | a line that stdout holds | whether kvelin.log is made
while IFS='|' read -r args code line log; do
  [ -n "$args" ] || continue
  dir=$work/case
  rm -rf "$dir" && mkdir "$dir" && : >"$dir/kvelin.exe"
  # No display: the window cannot open, which a run that answers --help never notices.
  (cd "$dir" && env -u DISPLAY -u WAYLAND_DISPLAY LC_ALL=C.UTF-8 SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy \
    "$kvelin" $args >out.txt 2>err.txt)
  rc=$?
  got_log=no
  [ -e "$dir/kvelin.log" ] && got_log=yes
  if [ "$rc" != "$code" ] || ! grep -qF -- "$line" "$dir/out.txt" || [ "$got_log" != "$log" ]; then
    echo "FAIL: kvelin $args: exit $rc (not $code), kvelin.log made: $got_log (not $log), stdout:"
    head -n 4 "$dir/out.txt"
    failures=$((failures + 1))
  else
    echo "ok: kvelin $args: exit $rc, \"$line\", kvelin.log made: $got_log"
  fi
done <<'CASES'
--help|0|Použití: kvelin [/nolog] [/nomouse]|no
-h|0|Použití: kvelin [/nolog] [/nomouse]|no
--version|0|kvelin 1.12|no
/nolog /nomouse --help|1|Nelze aktivovat graficky mod VGA|no
/nomouse /nolog --version|1|Nelze aktivovat graficky mod VGA|no
--help /nolog|1|Nelze aktivovat graficky mod VGA|no
--version --help|1|Nelze aktivovat graficky mod VGA|yes
/nomouse --help|1|Nelze aktivovat graficky mod VGA|yes
CASES
[ "$failures" = 0 ] || fail "$failures of the argument cases"

# --help in the locale's encoding: a terminal that shows only ASCII gets the unaccented letters.
LC_ALL=C "$kvelin" --help >"$work/c.txt"
grep -qxF "Použití: kvelin [/nolog] [/nomouse]" "$work/c.txt" && fail "--help under LC_ALL=C is UTF-8"
grep -qxF "Pouziti: kvelin [/nolog] [/nomouse]" "$work/c.txt" || fail "--help under LC_ALL=C: $(sed -n 3p "$work/c.txt" | od -c | head -n 2)"
LC_ALL=C grep -q "$(printf '[\200-\377]')" "$work/c.txt" && fail "--help under LC_ALL=C has bytes beyond ASCII"
echo "ok: kvelin --help under LC_ALL=C is plain ASCII: \"$(sed -n 3p "$work/c.txt")\""
