#!/bin/sh
# A game pad in the window: SDL's virtual joystick, preloaded into kvelin for this scenario only
# (build/tests/libkv_virtual_pad.so), moves the main menu's highlight with the D-pad and the
# stick, turns the sounds off with A, opens the new-game menu with A and leaves it with B; each
# screen against the simulated PC's, the same steps played there with its pad action.
. "$(dirname "$0")/lib.sh" "$@"

start_display
start_real_with_pad "" 'kvelin.ini=1\r\n1\r\n'
# The stick is let go once the step is seen, as a hand lets go (well before it would repeat):
# a push and a release that reach the program together are no push.
play 'pad connect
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
screenshot menu-again.png'
ok "the D-pad and the stick move the highlight, A turns the sounds off and opens the new-game menu, B leaves it"
play 'pad remove
key k'
expect_exit 0 "after K"
expect_sim_exit 0
expect_same_files kvelin.ini record.dat zaznam.spk
expect_file kvelin.ini '0\r\n1\r\n'
ok "K quit with 0 after the pad was pulled out; the files are the simulated PC's"
