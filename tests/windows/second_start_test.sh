#!/bin/sh
# kvelin.exe under Wine in the folder the zip was unpacked into (KVELIN_WINDOWS_GAME: a path with
# spaces and Czech letters): the main menu as on the simulated PC, a second start in the same
# folder turned away with the message and exit code 1, touching nothing, the first run going on;
# then the player count and K, the files and the run log as the simulated PC's.
real_dir=$(cd "$(dirname "$0")/../real" && pwd)
. "$real_dir/lib.sh" "$@"
[ -n "${KVELIN_WINDOWS_GAME:-}" ] || fail "KVELIN_WINDOWS_GAME names no unpacked game folder"

start_display
new_run "" 'kvelin.ini=1\r\n0\r\n'
printf '1\r\n0\r\n' >"$game/kvelin.ini"
# The real run's folder is the unpacked one itself.
ln -s "$game" "$work/real"
(cd "$work/real" || exit 1
 SDL_AUDIODRIVER=dummy wine ./kvelin.exe >out.txt 2>err.txt &
 echo $! >"$work/pid.txt"
 wait $!
 echo $? >"$work/rc.txt") &
prog_pid=$!
find_window
play 'screenshot menu.png'
ok "started in \"$game\", the main menu is the simulated PC's"

cp "$game/kvelin.log" "$work/log-before"
(cd "$work/real" && SDL_AUDIODRIVER=dummy wine ./kvelin.exe >"$work/second-out.txt" 2>&1; echo $? >"$work/second-rc.txt")
[ "$(cat "$work/second-rc.txt")" = 1 ] || fail "the second start ended with $(cat "$work/second-rc.txt"), not 1"
grep -q "Program Kvelinada jiz v tomto adresari bezi !!!" "$work/second-out.txt" ||
  fail "the second start said: $(cat "$work/second-out.txt")"
cmp -s "$work/log-before" "$game/kvelin.log" || fail "the second start touched the run log"
ok "a second kvelin.exe in the same folder is turned away with exit code 1 and touches nothing"

play 'key Down
key Enter
screenshot players2.png
key k'
wait_for 200 test -s "$work/rc.txt" || fail "the program did not end after K"
prog_pid=""
[ "$(cat "$work/rc.txt")" = 0 ] || fail "exit code $(cat "$work/rc.txt") after K"
expect_sim_exit 0
expect_same_files kvelin.ini record.dat
expect_same_log
ok "after K the settings, the high score and the run log are byte for byte the simulated PC's"
