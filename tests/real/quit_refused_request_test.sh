#!/bin/sh
# Quitting while the window system still answers for the window: a request that it refuses as
# the window goes (a wake-up sent to the window just destroyed) is no failure of the run, on
# whichever X connection it comes back, and K at the main menu ends the program with 0 every time.
. "$(dirname "$0")/lib.sh" "$@"

start_display

# Every connection that the program closes gets a refused request first (a preloaded stand-in
# for the wake-up in flight): the program's own handler passes it over to the last one.
preload=$build/tests/libkv_late_x_error.so
[ -f "$preload" ] || fail "the refused-request library was not built"
export LD_PRELOAD="$preload"
start_real "" 'kvelin.ini=1\r\n1\r\n'
unset LD_PRELOAD
play 'screenshot menu.png'
play 'key k'
expect_exit 0 "after K, with a refused request on each X connection the quit closes"
grep -q "X Error" "$work/real/err.txt" && fail "Xlib's report on the error output: $(cat "$work/real/err.txt")"
ok "a request refused while the quit closes its X connections leaves exit code 0 and a clean error output"

# The real race: K right after a burst of pointer motion, which wakes the program's waits.
quits=${KVELIN_QUITS:-25}
quit=0
while [ $quit -lt $quits ]; do
  quit=$((quit + 1))
  rm -rf "$work/real"
  start_real "" 'kvelin.ini=1\r\n1\r\n'
  play 'screenshot menu.png'
  set -- $(window_origin)
  for step in 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16; do
    "$realcheck" warp $(($1 + 100 + step * 20)) $(($2 + 100 + step * 10))
  done
  play 'key k'
  expect_exit 0 "quit $quit of $quits, K right after pointer motion"
done
ok "$quits quits right after a burst of pointer motion all ended with 0"
