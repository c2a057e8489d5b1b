#!/bin/sh
# A game pad in the window: SDL's virtual joystick, preloaded into kvelin for this scenario only
# (build/tests/libkv_virtual_pad.so), moves the main menu's highlight with the D-pad and the
# stick, turns the sounds off with A, opens the new-game menu with A and leaves it with B; each
# screen against the simulated PC's, the same steps played there with its pad action.
. "$(dirname "$0")/lib.sh" "$@"

preload=$build/tests/libkv_virtual_pad.so
[ -f "$preload" ] || fail "the virtual pad library was not built"
ini='kvelin.ini=1\r\n1\r\n'
simulate 'pad connect
screenshot menu.png
pad press Down
pad release Down
screenshot item2.png
pad stick 0 1
screenshot item3.png
pad centre
pad press Down
pad release Down
screenshot item4.png
pad press A
pad release A
screenshot sounds-off.png
pad stick 0 -1
screenshot item3-again.png
pad centre
pad press Up
pad release Up
pad press Up
pad release Up
screenshot item1.png
pad press A
pad release A
screenshot new-game.png
pad press B
pad release B
screenshot menu-again.png
key k' "$ini"
[ "$(cat "$work/sim/rc.txt")" = 0 ] || fail "the simulated PC did not play the pad's steps: $(cat "$work/sim/sim-err.txt")"

mkfifo "$work/pad"
start_display
# The pad reaches a window without the keyboard's focus too: no window manager gives it one here.
export LD_PRELOAD="$preload" KVELIN_VIRTUAL_PAD="$work/pad" SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS=1
start_real "" "$ini"
unset LD_PRELOAD KVELIN_VIRTUAL_PAD SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS
exec 3>"$work/pad"
expect_screen menu.png
# SDL's numbers: A 0, B 1, D-pad up 11, down 12; the stick's y positive downwards.
pad() { printf '%s\n' "$@" >&3; }
pad connect
pad "press 12" "release 12"
expect_screen item2.png
# The stick is let go once the step is seen, as a hand lets go (well before it would repeat):
# a push and a release that reach the program together are no push.
pad "stick 0 32767"
expect_screen item3.png
pad "stick 0 0"
pad "press 12" "release 12"
expect_screen item4.png
pad "press 0" "release 0"
expect_screen sounds-off.png
pad "stick 0 -32768"
expect_screen item3-again.png
pad "stick 0 0" "press 11" "release 11" "press 11" "release 11"
expect_screen item1.png
pad "press 0" "release 0"
expect_screen new-game.png
pad "press 1" "release 1"
expect_screen menu-again.png
ok "the D-pad and the stick move the highlight, A turns the sounds off and opens the new-game menu, B leaves it"
pad remove
exec 3>&-
last_keys k
expect_exit 0 "after K"
expect_same_files kvelin.ini record.dat zaznam.spk
expect_file kvelin.ini '0\r\n1\r\n'
ok "K quit with 0 after the pad was pulled out; the files are the simulated PC's"
