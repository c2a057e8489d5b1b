#!/bin/sh
# The new-game menu and Q, then the full quit: credits, the window gone, the exit tune on the
# terminal. Screens against the simulated PC's; the game record, the settings, the exit code and
# the tune's tones and lengths afterwards.
. "$(dirname "$0")/lib.sh" "$@"

start_display
start_real "" 'kvelin.ini=1\r\n1\r\n'
play 'screenshot menu.png
key Enter
screenshot new-game.png
key Down
screenshot new-game2.png
key q
screenshot menu-again.png
key End
screenshot end.png'
ok "the new-game menu, its highlight and Q look as on the simulated PC"
# The credits roll once the sweep is over, and never wait for a key: the picture leaves the menu's.
play 'key Enter
wait 3000'
wait_for 100 sh -c "! '$realcheck' match '$win' '$work/sim/end.png' '$work/credits.png' 0 >/dev/null" ||
  fail "the credits did not start"
play 'key Esc'
expect_exit 0 "after the credits"
expect_sim_exit 0
expect_same_files kvelin.ini zaznam.spk record.dat
grep -q "Zobrazuji se titulky" "$work/real/kvelin.log" || fail "no credits in the log"
grep -q "Konec programu" "$work/real/kvelin.log" || fail "no end in the log"
grep -q "Dekuji za spusteni programu" "$work/real/out.txt" || fail "no farewell line"
ok "Esc ended the credits; exit code 0; the game record and the settings are the simulated PC's"

# The exit tune, the last sound of the run: seven tones, a 10 ms silence after the second (the
# recording is put back into step with the program's clock only in rests, not in that silence).
tones >"$work/tones.txt"
tail -n 7 "$work/tones.txt" >"$work/tune.txt"
# Exit code 2 when the only faults are tones or the silence lasting too long.
awk 'BEGIN { split("320 500 250 150 100 90 50", hz, " "); split("30 40 30 35 40 50 90", ms, " ") }
     { i = NR; if ($3 < hz[i] * 0.97 || $3 > hz[i] * 1.03 || $2 < ms[i] - 3) bad = bad " " NR
       else if ($2 > ms[i] + 3) long = long " " NR
       if (NR == 3) gap = $1 - end2; if (NR == 2) end2 = $1 + $2 }
     END { if (gap < 7) bad = bad " gap" gap; else if (gap > 13) long = long " gap" gap
           if (NR != 7 || bad != "") { print bad; exit 1 } if (long != "") { print long; exit 2 } }' \
  "$work/tune.txt" >"$work/tune-faults.txt"
case $? in
  0) ;;
  2) fail_late "the exit tune is not 320/30 500/40 -/10 250/30 150/35 100/40 90/50 50/90, too long at$(cat "$work/tune-faults.txt"): $(cat "$work/tune.txt")" ;;
  *) fail "the exit tune is not 320/30 500/40 -/10 250/30 150/35 100/40 90/50 50/90: $(cat "$work/tune.txt")" ;;
esac
ok "the exit tune: $(awk '{ printf "%s Hz %s ms; ", $3, $2 }' "$work/tune.txt")"
