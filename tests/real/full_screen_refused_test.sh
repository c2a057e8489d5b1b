#!/bin/sh
# Alt+Enter held, and pressed 201 times in a row, where no window manager grants full screen:
# the window asks nobody, so the menu answers the next key at once, and stderr carries one
# refusal line, not one per repeat or press.
. "$(dirname "$0")/lib.sh" "$@"

start_display
start_real ""
play 'screenshot menu.png'

# The X server repeats a held key about 25 times a second (xdotool leaves that to it).
xdotool keydown --window "$win" alt keydown --window "$win" Return
sleep 2
xdotool keyup --window "$win" Return keyup --window "$win" alt
play 'key Down
screenshot down.png'
ms=$answered_ms
# The window's picture is looked at every 40 ms, and reading it takes a few more.
[ "$ms" -le 300 ] || fail "after Alt+Enter held for 2 s the menu answered Down in $ms ms"
ok "after Alt+Enter held for 2 s the menu answered Down in $ms ms"

xdotool key --window "$win" --delay 5 --repeat 201 alt+Return
play 'key Down
screenshot down2.png'
ms=$answered_ms
[ "$ms" -le 300 ] || fail "after 201 presses of Alt+Enter the menu answered Down in $ms ms"
ok "after 201 presses of Alt+Enter the menu answered Down in $ms ms"

play 'key k'
expect_exit 0 "after K"
lines=$(grep -c "full screen" "$work/real/err.txt")
[ "$lines" -le 1 ] || fail "stderr has $lines lines about full screen: $(head -n 3 "$work/real/err.txt")"
ok "stderr has $lines line about full screen"
