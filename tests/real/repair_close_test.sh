#!/bin/sh
# The settings repair dialog in the window's text screen, answered A and then (in a second run) N;
# and closing the window at the main menu. Screens against the simulated PC's, then files and codes.
. "$(dirname "$0")/lib.sh" "$@"

bad='kvelin.ini=x\r\n1\r\n'
start_display
start_real "" "$bad"
# The text screen's cursor blinks: the picture matches once the blink is in the same phase.
play 'screenshot dialog.png
key a
screenshot repaired.png'
ok "the repair dialog shows in the window's text screen; A brings the menu back"
play 'key k'
expect_exit 0 "after the repair and K"
expect_sim_exit 0
expect_file kvelin.ini '0\r\n1\r\n'
expect_same_log

# A refusal: exit code 1 and the message, the bad file left as it was.
rm -rf "$work/real"
start_real "" "$bad"
play 'screenshot dialog.png
key n'
expect_exit 1 "after N"
grep -q "Program prerusen chybou na zadost uzivatele" "$work/real/out.txt" || fail "no refusal message"
expect_file kvelin.ini 'x\r\n1\r\n'
ok "N ends with 1 and the message; the settings file is untouched"

# Closing the window at the main menu ends the program with 0; the files stay whole.
rm -rf "$work/real"
start_real "" 'kvelin.ini=1\r\n0\r\n'
play 'screenshot menu.png'
"$realcheck" close "$win" || fail "could not ask the window to close"
expect_exit 0 "after closing the window"
expect_file kvelin.ini '1\r\n0\r\n'
expect_file record.dat '0'
ok "closing the window ended the program with 0; settings and high score are whole"
