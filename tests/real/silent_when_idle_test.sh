#!/bin/sh
# A screen that waits for the user leaves the processor alone: with sounds on and a desktop's
# kind of sound device (SDL's dummy one), the audio thread is gone once the speaker has been
# silent a while and comes back for the next tone; the program's threads hardly wake in the
# main menu, the help viewer and the new-game menu; a break still ends their endless wait.
. "$(dirname "$0")/lib.sh" "$@"


# The names of the program's threads, and the sum of their sleeps (voluntary switches).
threads() { cat /proc/"$pid"/task/*/comm 2>/dev/null | tr '\n' ' '; }
sleeps() { cat /proc/"$pid"/task/*/status 2>/dev/null | awk '$1 == "voluntary_ctxt_switches:" { s += $2 } END { print s + 0 }'; }
audio_thread() { threads | grep -q SDLAudio; }
# WHERE: the threads may wake at most once a second over 4 s (nothing asks them to); a screen
# that polls, or an audio device that plays silence, wakes dozens of times a second.
expect_few_wakeups() {
  a=$(sleeps)
  sleep 4
  b=$(sleeps)
  [ $((b - a)) -le 4 ] || fail "in $1 the program's threads woke $((b - a)) times in 4 s (threads: $(threads))"
  ok "in $1 the program's threads woke $((b - a)) times in 4 s"
}

start_display
real_audio=dummy
start_real "/nomouse" 'kvelin.ini=1\r\n0\r\n'
pid=$(program_pid)
[ -n "$pid" ] || fail "the program's process was not found"
play 'screenshot menu.png'
# The main menu's tick opened the device; a silence of a second or two closes it.
wait_for 50 sh -c '! grep -qs SDLAudio /proc/"$0"/task/*/comm' "$pid" ||
  fail "the audio thread still runs 5 s into a silent main menu: $(threads)"
ok "the audio device is closed while the main menu is silent"
expect_few_wakeups "the main menu"

# Down ticks: the device opens again for it, and closes after it.
play 'key Down
screenshot down.png'
wait_for 10 audio_thread || fail "no audio thread for the tick of Down: $(threads)"
ok "the tick of Down opened the audio device again"
wait_for 50 sh -c '! grep -qs SDLAudio /proc/"$0"/task/*/comm' "$pid" ||
  fail "the audio thread still runs 5 s after the tick: $(threads)"
ok "and the silence after it closed it again"

play 'key n
wait 3000'
expect_few_wakeups "the help viewer"
play 'key q
wait 1000
key h
wait 3000'
expect_few_wakeups "the new-game menu"
play 'key q
wait 1000'

# A break (SIGTERM) ends the main menu's long wait: the program's break handler runs.
play 'signal 15'
expect_exit 143 "SIGTERM in the main menu"
expect_sim_exit 143
ok "SIGTERM in the main menu ended the program with 143"
