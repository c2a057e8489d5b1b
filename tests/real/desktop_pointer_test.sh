#!/bin/sh
# The desktop's pointer over the window: it stays visible wherever the program draws no cursor of
# its own (/nomouse, the text screen) and is hidden only while the program draws one; the program
# never moves it while it is outside the window, and inside the window the two agree.
. "$(dirname "$0")/lib.sh" "$@"

# The corner where the program's cursor is (or is not) drawn is left out of the main menu's
# comparison.
menu_shown() { play --leave-out "0 0 40 40" 'screenshot menu.png'; }
start_display
# The pointer waits in the screen's bottom right corner, below the window (1280 x 960 at y 32).
"$realcheck" warp 1279 1020

# Outside the window: neither the start nor the main menu's placing of its cursor moves it.
start_real ""
menu_shown
sleep 1
[ "$(xdotool getmouselocation --shell | awk -F= '$1 == "X" || $1 == "Y" { printf "%s ", $2 }')" = "1279 1020 " ] ||
  fail "the pointer was moved from outside the window: $(xdotool getmouselocation)"
ok "the pointer outside the window stayed where it was through the start and the main menu"

# Inside the window, with the program's cursor drawn: the desktop's pointer is hidden.
set -- $(window_origin)
"$realcheck" warp $(($1 + 600)) $(($2 + 500))
wait_for 30 sh -c '"$0" pointer | grep -q "^hidden"' "$realcheck" ||
  fail "the desktop's pointer shows over the program's own cursor: $(pointer)"
ok "over the main menu with the program's cursor, the desktop's pointer is hidden"
play 'key k'
expect_exit 0 "after K"

# Inside the window when the main menu places its cursor: the pointer goes with it.
rm -rf "$work/real"
"$realcheck" warp 640 512
start_real ""
menu_shown
sleep 1
set -- $(window_origin) $("$realcheck" where "$win" 11 11)
expected="$(($1 + $3)) $(($2 + $4))"
set -- $(xdotool getmouselocation --shell | awk -F= '$1 == "X" || $1 == "Y" { print $2 }')
dx=$(($1 - ${expected% *})); dy=$(($2 - ${expected#* }))
[ ${dx#-} -le 2 ] && [ ${dy#-} -le 2 ] ||
  fail "the pointer is at $1 $2, the program's cursor at page (11, 11) is at $expected"
ok "the pointer inside the window went to the program's cursor at (11, 11)"
play 'key k'
expect_exit 0 "after K"

# /nomouse: the program draws no cursor, so the desktop's pointer stays visible over the window.
rm -rf "$work/real"
start_real "/nomouse"
menu_shown
set -- $(window_origin)
"$realcheck" warp $(($1 + 600)) $(($2 + 500))
sleep 1
pointer | grep -q "^visible" || fail "with /nomouse the desktop's pointer is hidden over the window: $(pointer)"
ok "with /nomouse the desktop's pointer stays visible over the main menu"
play 'key k'
expect_exit 0 "after K with /nomouse"

# The text screen (the settings repair dialog) shows no cursor of the program's: the pointer shows.
rm -rf "$work/real"
start_real "" 'kvelin.ini=x\r\n1\r\n'
play 'screenshot dialog.png'
set -- $(window_origin)
"$realcheck" warp $(($1 + 600)) $(($2 + 500))
sleep 1
pointer | grep -q "^visible" || fail "over the text screen the desktop's pointer is hidden: $(pointer)"
ok "over the repair dialog's text screen the desktop's pointer stays visible"
play --leave-out "0 0 40 40" 'key a
screenshot repaired.png'
"$realcheck" warp $(($1 + 610)) $(($2 + 510))
wait_for 30 sh -c '"$0" pointer | grep -q "^hidden"' "$realcheck" ||
  fail "back in the main menu with its cursor, the desktop's pointer still shows: $(pointer)"
ok "back in the main menu after the dialog, the pointer is hidden again under the program's cursor"
play 'key k'
expect_exit 0 "after the repair and K"
