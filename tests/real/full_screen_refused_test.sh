#!/bin/sh
# Alt+Enter held, and pressed 201 times in a row, where no window manager grants full screen:
# the window asks nobody, so the menu answers the next key at once, and stderr carries one
# refusal line, not one per repeat or press.
. "$(dirname "$0")/lib.sh" "$@"

simulate 'screenshot menu.png
key Down
screenshot down.png
key Down
screenshot down2.png
key k'
start_display
start_real ""
expect_screen menu.png

# Milliseconds from pressing KEY until the window shows SHOT.
answer_ms() {
  start=$(date +%s%N)
  keys "$1"
  "$realcheck" match "$win" "$work/sim/$2" "$work/window-$2" 30000 >/dev/null ||
    fail "the window never showed $2 after $1"
  echo $((($(date +%s%N) - start) / 1000000))
}

# The X server repeats a held key about 25 times a second (xdotool leaves that to it).
xdotool keydown --window "$win" alt keydown --window "$win" Return
sleep 2
xdotool keyup --window "$win" Return keyup --window "$win" alt
ms=$(answer_ms Down down.png)
# The window's picture is looked at every 40 ms, and reading it takes a few more.
[ "$ms" -le 300 ] || fail "after Alt+Enter held for 2 s the menu answered Down in $ms ms"
ok "after Alt+Enter held for 2 s the menu answered Down in $ms ms"

xdotool key --window "$win" --delay 5 --repeat 201 alt+Return
ms=$(answer_ms Down down2.png)
[ "$ms" -le 300 ] || fail "after 201 presses of Alt+Enter the menu answered Down in $ms ms"
ok "after 201 presses of Alt+Enter the menu answered Down in $ms ms"

last_keys k
expect_exit 0 "after K"
lines=$(grep -c "full screen" "$work/real/err.txt")
[ "$lines" -le 1 ] || fail "stderr has $lines lines about full screen: $(head -n 3 "$work/real/err.txt")"
ok "stderr has $lines line about full screen"
