#!/bin/sh
# The main menu in the window: start-up, the highlight, the player count and both toggles, each
# screen against the simulated PC's; then K. The files, the log and the menu's tones afterwards.
. "$(dirname "$0")/lib.sh" "$@"

start_display
start_real "" 'kvelin.ini=1\r\n1\r\n'
play 'screenshot menu.png
key Down
screenshot down.png
key Enter
screenshot players2.png
key Enter
screenshot players3.png
key Down
screenshot item3.png
key Down
screenshot item4.png
key Enter
screenshot sounds-off.png
key Down
screenshot item5.png
key Enter
screenshot music-off.png'
ok "start-up, the highlight, the player count and both toggles look as on the simulated PC"
play 'key k'
expect_exit 0 "after K"
expect_sim_exit 0
expect_same_files kvelin.ini record.dat
expect_file kvelin.ini '0\r\n0\r\n'
expect_same_log
grep -q "Dekuji za spusteni programu" "$work/real/out.txt" || fail "no farewell line"
ok "K quit with 0; the settings, the high score and the run log are the simulated PC's"
# With sounds on, every pass ticks (20 Hz for 5 ms, too short for a flank) and every Enter
# plays 33 Hz for 30 ms; the sixth pass's Enter turned the sounds off, so nothing follows it.
# An Enter and the tick of the pass next to it are parted only by the time the program takes
# between them, less than the speaker's fades when it draws quickly: the two are then heard as
# one sound of 35 ms at the Enter's pitch ("joined"), which stands for the two side by side.
tones >"$work/tones.txt"
expected="tick tick enter tick enter tick tick tick enter"
heard=$(awk '{ if ($2 > 3 && $2 < 9 && $3 == 0) print "tick";
               else if ($2 > 26 && $2 < 33 && $3 > 31 && $3 < 35) print "enter";
               else if ($2 >= 33 && $2 < 38 && $3 > 31 && $3 < 35) print "joined(" $2 "ms)";
               else if ($2 >= 9 && $3 < 25) print "long-tick(" $2 "ms)";
               else if ($2 >= 38 && $3 > 31 && $3 < 35) print "long-enter(" $2 "ms)";
               else print "other(" $2 "ms," $3 "Hz)" }' "$work/tones.txt" | tr '\n' ' ')
pattern=$(echo "$heard" | sed 's/joined([^)]*)/(enter tick|tick enter)/g')
if ! echo "$expected " | grep -Eqx "$pattern"; then
  # Only tones that lasted too long: what a held-up program does (a joined sound may be a long Enter).
  [ "$(echo "$heard" | sed 's/long-\([a-z]*\)([^)]*)/\1/g; s/joined([^)]*)/enter/g')" = "$expected " ] && fail_late "heard: $heard; expected: $expected"
  fail "heard: $heard; expected: $expected"
fi
ok "the tones: $expected"
