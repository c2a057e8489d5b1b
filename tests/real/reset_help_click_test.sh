#!/bin/sh
# Ctrl+R, the help viewer with G, and a click on the last item, in the window as a person uses
# them: each screen against the simulated PC's, then the files, the exit code and the tones.
. "$(dirname "$0")/lib.sh" "$@"

start_display
start_real "" 'kvelin.ini=1\r\n0\r\n' 'record.dat=12500,\r\n'
play 'screenshot menu.png
key CtrlR
screenshot reset.png
key n
screenshot help1.png
key g
screenshot goto.png
key 5
screenshot goto5.png
key 0
screenshot goto50.png
key Enter
screenshot help50.png
key q
screenshot back.png'
ok "Ctrl+R shows 0 Kč; help, G 50 Enter and Q look as on the simulated PC"
play 'mouse 200 400
screenshot pointer.png
click'
expect_exit 0 "after a click on the last item"
expect_sim_exit 0
expect_file record.dat '0\r\n'
expect_same_files kvelin.ini record.dat
expect_same_log
grep -q "Dekuji za spusteni programu" "$work/real/out.txt" || fail "no farewell line"
grep -q "Zobrazuji se titulky" "$work/real/kvelin.log" && fail "the click showed the credits"
ok "the click on the last item quit with 0 and without credits; files and log are the simulated PC's"

# Ctrl+R: two blips of 100 Hz for 10 ms, 100 ms from start to start (the recording is put back
# into step with the program's clock only in rests, never in the pause between them). The click:
# 500 Hz for 30 ms, then the quick quit's sweep from 70 Hz down to 30 Hz in 41 steps of 17 ms.
tones >"$work/tones.txt"
# Exit code 2 when the blips are there but one lasted too long or the second came late.
awk '$3 > 95 && $3 < 105 && $2 > 8 { if (last && $1 - last > 98 && $1 - last < 102 && $2 < 13 && lastLen < 13) found = 1
                                    else if (last && $1 - last > 98 && $1 - last < 300) late = 1
                                    last = $1; lastLen = $2 }
     END { exit found ? 0 : late ? 2 : 1 }' "$work/tones.txt"
case $? in
  0) ;;
  2) fail_late "the 100 Hz blips of Ctrl+R came too long or too far apart: $(cat "$work/tones.txt")" ;;
  *) fail "no two 100 Hz blips 100 ms apart: $(cat "$work/tones.txt")" ;;
esac
awk 'click { sweep += $2; if (!first) first = $3; lowest = $3 }
     $2 > 27 && $2 < 36 && $3 > 490 && $3 < 510 { click = 1 }
     END { printf "%.0f %.1f %.1f\n", sweep, first, lowest }' "$work/tones.txt" >"$work/sweep.txt"
read sweep first lowest <"$work/sweep.txt"
[ "$sweep" -ge 680 ] || fail "the sweep after the click lasted $sweep ms, not 697"
[ "$sweep" -le 760 ] || fail_late "the sweep after the click lasted $sweep ms, not 697"
awk -v f="$first" -v l="$lowest" 'BEGIN { exit !(f > 67 && f < 73 && l > 27 && l < 33) }' ||
  fail "the sweep ran from $first Hz to $lowest Hz, not from 70 to 30"
ok "two 100 Hz blips on Ctrl+R; the click tone, then a $sweep ms sweep from $first Hz to $lowest Hz"
