#!/bin/sh
# The Debian package: cpack builds it from the install rules, it unpacks into a temporary root,
# and its launcher makes the player's game directory and starts the game there under Xvfb.
. "$(dirname "$0")/lib.sh" "$@"
command -v cpack >/dev/null && command -v dpkg-deb >/dev/null || fail "cpack or dpkg-deb is missing"

(cd "$work" && cpack -G DEB -B "$work/pkg" --config "$build/CPackConfig.cmake" >cpack.txt 2>&1) ||
  fail "cpack failed: $(tail -n 5 "$work/cpack.txt")"
deb=$(ls "$work"/pkg/*.deb 2>/dev/null | head -n 1)
[ -n "$deb" ] || fail "cpack made no .deb"
dpkg-deb -x "$deb" "$work/root" || fail "the package does not unpack"
for f in usr/bin/kvelin usr/libexec/kvelin/kvelin usr/share/kvelin/HELP.TXT usr/share/kvelin/credits.tex; do
  [ -e "$work/root/$f" ] || fail "the package lacks /$f"
done
ok "cpack built $(basename "$deb"), which holds the launcher, the program and the data"

export HOME="$work/home" XDG_DATA_HOME=""
"$work/root/usr/bin/kvelin" --version | grep -qx "kvelin 1.12" || fail "the launcher's --version"
"$work/root/usr/bin/kvelin" --help | grep -q "/nomouse" || fail "the launcher's --help"
[ -e "$HOME" ] && fail "--help or --version touched the player's directory"

simulate 'screenshot menu.png
key k'
start_display
mkdir -p "$work/real"
(SDL_AUDIODRIVER=dummy "$work/root/usr/bin/kvelin" >"$work/real/out.txt" 2>"$work/real/err.txt"; echo $? >"$work/real/rc.txt") &
prog_pid=$!
find_window
expect_screen menu.png
last_keys k
expect_exit 0 "after K"
place="$HOME/.local/share/kvelin"
for f in HELP.TXT credits.tex kvelin.ini record.dat kvelin.log; do
  [ -f "$place/$f" ] || fail "the game directory lacks $f"
done
[ -L "$place/kvelin" ] || fail "the game directory has no link to the program"
cmp -s "$place/HELP.TXT" "$work/root/usr/share/kvelin/HELP.TXT" || fail "HELP.TXT was not copied whole"
ok "the launcher made $place, started the game there, and its files landed there"
