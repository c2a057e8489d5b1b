#!/bin/sh
# The Debian package: cpack builds it from the install rules, it unpacks into a temporary root,
# its desktop entry, icons and metainfo are there and pass their validators, and its launcher
# makes the player's game directory and starts the game there under Xvfb, with the icon.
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

# Found like any other game: the desktop entry, an icon at each size, what a software centre reads.
for tool in desktop-file-validate appstreamcli identify; do
  command -v $tool >/dev/null || fail "$tool is missing (tools/install-deps.sh installs it)"
done
id=cz.kvelinada.kvelinada
share=$work/root/usr/share
entry=$share/applications/$id.desktop
meta=$share/metainfo/$id.metainfo.xml
[ -f "$entry" ] || fail "the package lacks /usr/share/applications/$id.desktop"
[ -f "$meta" ] || fail "the package lacks /usr/share/metainfo/$id.metainfo.xml"
desktop-file-validate "$entry" >"$work/desktop-validate.txt" 2>&1 || fail "desktop-file-validate failed: $(cat "$work/desktop-validate.txt")"
[ -s "$work/desktop-validate.txt" ] && fail "desktop-file-validate warns: $(cat "$work/desktop-validate.txt")"
appstreamcli validate --no-net --pedantic "$meta" >"$work/meta-validate.txt" 2>&1 ||
  fail "appstreamcli validate failed: $(cat "$work/meta-validate.txt")"
grep -qx "✔ Validation was successful." "$work/meta-validate.txt" ||
  fail "appstreamcli validate has remarks: $(cat "$work/meta-validate.txt")"
key() { sed -n "s/^$1=//p" "$entry"; }
[ "$(key Exec)" = kvelin ] && [ -x "$work/root/usr/bin/kvelin" ] || fail "the entry's Exec=$(key Exec) is not the launcher"
[ "$(key Icon)" = "$id" ] || fail "the entry's Icon=$(key Icon) is not $id"
key Categories | grep -q '^Game;' || fail "the entry's Categories=$(key Categories) do not start with Game"
for lang in '' '\[en\]'; do
  [ -n "$(key "Name$lang")" ] && [ -n "$(key "Comment$lang")" ] || fail "the entry lacks Name$lang or Comment$lang"
done
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$meta" || fail "the metainfo does not launch $id.desktop"
for n in 16 32 48 64 128 256; do
  icon=$share/icons/hicolor/${n}x$n/apps/$id.png
  [ -f "$icon" ] || fail "the package lacks the ${n} px icon"
  size=$(identify -format '%wx%h' "$icon" 2>/dev/null)
  [ "$size" = "${n}x$n" ] || fail "the ${n} px icon is $size"
  # The white K is drawn at every size, a large part of the picture and not cut off.
  white=$(convert "$icon" -fill black +opaque white -format '%[fx:round(mean*w*h)]' info: 2>/dev/null)
  [ "${white:-0}" -ge $((n * n / 20)) ] || fail "the ${n} px icon has only ${white:-0} white pixels"
done
ok "the package's desktop entry and metainfo pass both validators clean; its icons are at 16 to 256 px"

# What a software centre reads: the catalog composed from the package's tree has the game
# with its icon and its menu category.
appstreamcli compose --origin=kvelin --result-root="$work/catalog" "$work/root" >"$work/compose.txt" 2>&1 ||
  fail "appstreamcli compose failed: $(tail -n 5 "$work/compose.txt")"
zcat "$work/catalog/usr/share/swcatalog/xml/kvelin.xml.gz" >"$work/catalog.xml" 2>/dev/null || fail "compose made no catalog"
for line in "<id>$id</id>" "<icon type=\"cached\" width=\"64\" height=\"64\">$id.png</icon>" "<category>Game</category>"; do
  grep -qF "$line" "$work/catalog.xml" || fail "the composed catalog lacks $line"
done
# The catalog stores the icon anew; its pixels are the package's.
diff=$(compare -metric AE "$work/catalog/usr/share/swcatalog/icons/kvelin/64x64/$id.png" \
  "$share/icons/hicolor/64x64/apps/$id.png" null: 2>&1)
[ "$diff" = 0 ] || fail "the catalog's icon differs from the package's in $diff pixels"
ok "the catalog composed from the package lists $id with its icon in the Game category"

export HOME="$work/home" XDG_DATA_HOME=""
"$work/root/usr/bin/kvelin" --version | grep -qx "kvelin 1.12" || fail "the launcher's --version"
"$work/root/usr/bin/kvelin" --help | grep -q "/nomouse" || fail "the launcher's --help"
[ -e "$HOME" ] && fail "--help or --version touched the player's directory"

start_display
mkdir -p "$work/real"
(SDL_AUDIODRIVER=dummy "$work/root/usr/bin/kvelin" >"$work/real/out.txt" 2>"$work/real/err.txt"; echo $? >"$work/real/rc.txt") &
prog_pid=$!
# The launcher makes a game directory with the installed help and credits, and no other file.
new_run ""
find_window
play 'screenshot menu.png'
# The window shows the same icon as the menu's 64 px one, pixel for pixel.
convert "$share/icons/hicolor/64x64/apps/$id.png" -depth 8 rgba:- | od -An -v -tu1 |
  awk '{ for (i = 1; i <= NF; i++) b[n++] = $i }
       END { printf "_NET_WM_ICON = 64, 64"
             for (i = 0; i < n; i += 4) printf ", %.0f", b[i+3] * 16777216 + b[i] * 65536 + b[i+1] * 256 + b[i+2]
             print "" }' >"$work/icon-expected.txt"
xprop -id "$win" -notype -f _NET_WM_ICON 32c _NET_WM_ICON >"$work/icon-window.txt" 2>&1
cmp -s "$work/icon-expected.txt" "$work/icon-window.txt" ||
  fail "the window's icon is not the installed 64 px one: $(cut -c1-160 "$work/icon-window.txt")"
ok "the window carries the installed 64 px icon"
play 'key k'
expect_exit 0 "after K"
place="$HOME/.local/share/kvelin"
for f in HELP.TXT credits.tex kvelin.ini record.dat kvelin.log; do
  [ -f "$place/$f" ] || fail "the game directory lacks $f"
done
[ -L "$place/kvelin" ] || fail "the game directory has no link to the program"
cmp -s "$place/HELP.TXT" "$work/root/usr/share/kvelin/HELP.TXT" || fail "HELP.TXT was not copied whole"
ok "the launcher made $place, started the game there, and its files landed there"
